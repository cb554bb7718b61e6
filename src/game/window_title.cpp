#include "game/window_title.h"

#include "game/general.h"

std::string WindowTitle() {
    std::string title = "Spider Patience";
    switch (General::ChosenGame) {
        case 1:
            title += " \u2014 one suit";
            break;
        case 2:
            title += " \u2014 two suits";
            break;
        case 4:
            title += " \u2014 four suits";
            break;
        default:
            break;
    }
    return title;
}
