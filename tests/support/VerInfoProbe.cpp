// A small program that carries the program's version resource, so the embedding and the
// reading of a program's own file can be tried without the whole application.
//   verinfo_probe caption     prints the caption read from its own file
//   verinfo_probe placement   prints its placement key and saves a placement under it
#include "Placement.h"
#include "Registry.h"
#include "TxVerInfo.h"

#include <QCoreApplication>

#include <iostream>
#include <string>

int main(int argc, char** argv)
{
    const QCoreApplication app(argc, argv);
    const std::string cmd = argc > 1 ? argv[1] : "";
    try {
        if (cmd == "caption") {
            std::cout << GetVersionCaption(QCoreApplication::applicationFilePath().toStdString());
            return 0;
        }
        if (cmd == "placement") {
            std::cout << RegistryKeyPath("");
            WritePlacement("ControlForm", TPlacement{11, 22, 333, 444, true, 0});
            return 0;
        }
    } catch (const std::exception& e) {
        std::cerr << e.what() << '\n';
        return 2;
    }
    std::cerr << "usage: verinfo_probe caption|placement\n";
    return 1;
}
