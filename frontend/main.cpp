// ZIVMENU: the front end. The model is edited in menus and dialogs; F1, F2 and F3 write
// ZIV.PAR and run ZIV1, ZIV2 or ZIV3.
#include "frontend/front_end_application.h"

#include "tui/ncurses_terminal.h"

int main() {
    ziv::tui::NcursesTerminal terminal;
    ziv::frontend::FrontEndApplication app(terminal);
    app.show_about();
    app.run();
    terminal.close();
    return 0;
}
