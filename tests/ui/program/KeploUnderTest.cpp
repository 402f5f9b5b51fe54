// The program as the tests start it: the shipped program's start-up, with the open action
// noted in the file the environment names.
#include "OpenLog.h"
#include "ui/Keplo.h"
#include "ui/UMain.h"

#include <QByteArray>
#include <QFile>
#include <QString>

namespace {

void NoteOpen() {
    const QByteArray Log = qgetenv(OpenLogVariable);
    if (Log.isEmpty()) return;
    QFile File(QString::fromLocal8Bit(Log));
    if (File.open(QIODevice::WriteOnly | QIODevice::Append)) File.write("open\n");
}

} // namespace

int main(int argc, char** argv) {
    keplo::SetOpenActionObserver(NoteOpen);
    return keplo::KeploMain(argc, argv);
}
