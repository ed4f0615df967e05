#include "app/ui/TastinoApp.h"

#include "common/Log.h"
#include "common/ProgramPath.h"
#include "common/ui/ModalHost.h"
#include "resources/tastino/TastinoStrings.h"

#include <QApplication>
#include <QMessageBox>

#include <cstdio>

int RunTastino(int argc, char** argv)
{
    QApplication app(argc, argv);
    RegisterTastinoStrings();
    SetMessageBoxCaption(TvkString(128));
    const std::string logPath = GetProgramFilePath("log", "application.log");
    fWriteToLog(0, "TypingTutorial", logPath.c_str(), "Tastino started (window not built yet)");
    const char* text = "Tastino: das Programmfenster ist noch nicht fertig.";
    std::printf("%s\n", text);
    if (QGuiApplication::platformName() != QLatin1String("offscreen"))
        QMessageBox::information(nullptr, QStringLiteral("Tastino"), QString::fromUtf8(text));
    return 0;
}
