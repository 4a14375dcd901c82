#pragma once

class KeloCardRepository;

// Saves thirty cards of every kind the home list shows: bold, italic and bold
// italic text, lists, references (also to titles that have no card yet),
// inline and block formulas, Chinese text, tags, parents and children.
void saveScreenshotCorpus(KeloCardRepository &repository);
