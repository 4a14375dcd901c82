// TeX to SVG with MathJax, bundled into one script that a QJSEngine loads.
// The formula renderer calls MJ.tex2svg(source, display) inside a try/catch:
// a TeX error is thrown to the caller instead of being drawn in red.
import {mathjax} from 'mathjax-full/js/mathjax.js';
import {TeX} from 'mathjax-full/js/input/tex.js';
import {SVG} from 'mathjax-full/js/output/svg.js';
import {liteAdaptor} from 'mathjax-full/js/adaptors/liteAdaptor.js';
import {RegisterHTMLHandler} from 'mathjax-full/js/handlers/html.js';
import {AllPackages} from 'mathjax-full/js/input/tex/AllPackages.js';

// Proof trees (bussproofs) are left out; noerrors and noundefined would draw
// mistakes in red instead of reporting them, and a mistake shows its source.
const excluded = ['bussproofs', 'noerrors', 'noundefined'];

const adaptor = liteAdaptor();
RegisterHTMLHandler(adaptor);

const tex = new TeX({
    packages: AllPackages.filter((name) => !excluded.includes(name)),
    formatError: (jax, error) => {
        throw error;
    },
});
const svg = new SVG({fontCache: 'none'});
const document = mathjax.document('', {InputJax: tex, OutputJax: svg});

// The <svg> element for the formula, in display style when `display` is set.
export function tex2svg(source, display) {
    const container = document.convert(source, {display: Boolean(display)});
    return adaptor.innerHTML(container);
}
