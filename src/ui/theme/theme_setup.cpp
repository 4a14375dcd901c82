#include "ui/theme/theme_setup.h"

#include "platform/feature_toggle.h"
#include "ui/theme/app_fonts.h"

#include <QtGlobal>
#include <mutex>

namespace {
// Desktops get the denser Material controls, phones the standard ones, unless
// the variant was chosen in the environment already.
void chooseControlDensity()
{
    const char *variable = "QT_QUICK_CONTROLS_MATERIAL_VARIANT";
    if (FeatureToggle::isDesktop() && !qEnvironmentVariableIsSet(variable)) {
        qputenv(variable, "Dense");
    }
}
} // namespace

void prepareTheme()
{
    static std::once_flag prepared;
    std::call_once(prepared, [] {
        AppFonts::load();
        chooseControlDensity();
    });
}
