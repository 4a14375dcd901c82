import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import Vintrel
import Vintrel.Shell
import Vintrel.Home

// The application window. Its content sits in the restart wrapper, which
// makes it anew when RestartWrapper.restartApp() is called.
ApplicationWindow {
    id: window

    objectName: "mainWindow"
    title: (restartWrapper.item as AppRoot)?.windowTitle || qsTranslate("Messages", "Vintrel")
    width: 400
    height: 800
    visible: false
    Material.theme: Theme.materialTheme
    Material.primary: Theme.primary
    Material.accent: Theme.accent
    Material.background: Theme.background
    Material.foreground: Theme.text
    font.family: Theme.fontFamily

    Loader {
        id: restartWrapper

        objectName: "restartWrapper"
        anchors.fill: parent
        sourceComponent: Component {
            AppRoot {}
        }

        Connections {
            target: RestartWrapper
            function onRestartRequested() {
                restartWrapper.active = false;
                restartWrapper.active = true;
            }
        }
    }

    ShellOverlay {
        anchors.fill: parent
    }
}
