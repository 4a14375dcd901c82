import QtQuick

AddChildIcon {
    size: 22
    plusSize: 14
    plusTop: 4.5
    plusBeyondRight: 5.5
    dotInsetVertical: 3
    dotInsetRight: 4
    rightSpace: 6
}
