#pragma once
// Small helpers of the platform tests.
#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QString>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <ostream>

// Readable failure messages for Qt's strings and addresses.
inline void PrintTo(const QString& Text, std::ostream* Out) {
    *Out << '"' << Text.toStdString() << '"';
}

namespace keplo::test {

// A temporary configuration folder for one test: XDG_CONFIG_HOME points into it while the
// object lives.
class TConfigHome {
public:
    TConfigHome() : Old(qgetenv("XDG_CONFIG_HOME")) {
        qputenv("XDG_CONFIG_HOME", Dir.path().toLocal8Bit());
    }
    ~TConfigHome() { qputenv("XDG_CONFIG_HOME", Old); }
    TConfigHome(const TConfigHome&) = delete;
    TConfigHome& operator=(const TConfigHome&) = delete;
    QString Path() const { return Dir.path(); }
    QString IniFile() const { return Dir.path() + "/MOX/Keplo.ini"; }

private:
    QTemporaryDir Dir;
    QByteArray Old;
};

inline QByteArray ReadFile(const QString& Name) {
    QFile F(Name);
    return F.open(QIODevice::ReadOnly) ? F.readAll() : QByteArray();
}

inline void WriteFile(const QString& Name, const QByteArray& Data) {
    QDir().mkpath(QFileInfo(Name).absolutePath());
    QFile F(Name);
    ASSERT_TRUE(F.open(QIODevice::WriteOnly | QIODevice::Truncate));
    F.write(Data);
}

} // namespace keplo::test
