// The main window's listing at scale, on Qt's offscreen platform: the time from creating the
// window (which loads the database) to the window mapped, and the time to list the entries
// again through a one-letter filter and back, with 10,000 and with 100,000 entries. Listing
// must grow linearly with the entries, so the ratios of the two sizes are printed too.
#include "base/Cp1251.h"
#include "crypto/HCMngr.h"
#include "crypto/Library.h"
#include "database/PwdDefs.h"
#include "ui/Application.h"
#include "ui/UMain.h"

#include "ui/ListBox.h"
#include <QLineEdit>
#include <QTemporaryDir>
#include <QWindow>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <limits>
#include <memory>
#include <random>
#include <string>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

// Kept as a double so that times under one millisecond keep their fraction.
double MillisecondsSince(Clock::time_point Start) {
    return std::chrono::duration<double, std::milli>(Clock::now() - Start).count();
}

// Entries with names of mixed case and scripts, all in the first section.
void WriteDatabase(const std::string& FileName, int Entries) {
    keplo::TCipherManager Manager;
    keplo::TPwd Pwd;
    Pwd.CipherManager = &Manager;
    Pwd.FileName = FileName;
    Pwd.Sections = keplo::DefaultSections();
    Pwd.SectionCount = static_cast<std::int32_t>(Pwd.Sections.size());
    // The fixed seed makes every run write the same names, and because each entry draws its length
    // and then its letters in order, the first 10,000 entries of the 100,000 file match the 10,000
    // file.
    std::mt19937 Random(20240601);
    // Converted to CP1251 so that each Cyrillic letter is one byte; indexing single bytes then
    // always picks a whole character.
    const std::string Letters =
        keplo::Utf8ToCp1251("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZабвгдеёжзийклмн"
                            "опрстуфхцчшщъыьэюяАБВГДЕЖЗИЙКЛМНОПРСТУФХЦЧШЩЪЫЬЭЮЯ0123456789 ");
    std::uniform_int_distribution<std::size_t> Letter(0, Letters.size() - 1);
    // Name lengths run from 4 to 20 characters, both ends included.
    std::uniform_int_distribution<int> Length(4, 20);
    Pwd.Items.resize(Entries);
    for (keplo::TPwdItem& Item : Pwd.Items) {
        // Every entry goes in one section, and main fails the run unless the window lists exactly
        // Entries lines.
        Item.SectionID = Pwd.Sections[0].ID;
        const int N = Length(Random);
        for (int I = 0; I < N; ++I) Item.Values[0] += Letters[Letter(Random)];
        Item.Values[1] = "user";
        Item.Values[2] = "secret";
    }
    Pwd.ItemCount = Entries;
    Pwd.Save();
}

// Holds the best (smallest) time of each step over the repetitions, so the times start at the
// double maximum and the first measurement replaces them; Lines and Filtered keep the counts of
// the last repetition.
struct TTimes {
    double Start = std::numeric_limits<double>::max();
    double Filter = std::numeric_limits<double>::max();
    double Unfilter = std::numeric_limits<double>::max();
    int Lines = 0;
    int Filtered = 0;
};

// Lets the window paint what changed.
void Settle() {
    // The second pass handles events that were posted while the first pass ran.
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
}

// Each repetition builds a new window, so every start time includes loading the file; the
// unique_ptr destroys the window at the end of each pass.
TTimes Measure(const std::string& FileName, int Repetitions) {
    TTimes Best;
    for (int R = 0; R < Repetitions; ++R) {
        const Clock::time_point Start = Clock::now();
        // The path is appended straight after "/FILE", with no separator.
        auto Main = std::make_unique<keplo::TFMain>(std::vector<std::string>{"/FILE" + FileName});
        Main->show();
        // windowHandle() can be null until the platform window exists, so it is checked before
        // isExposed().
        while (!Main->windowHandle() || !Main->windowHandle()->isExposed())
            QCoreApplication::processEvents();
        Settle();
        Best.Start = std::min(Best.Start, MillisecondsSince(Start));
        Best.Lines = Main->lbxAccs->count();

        // The filter time runs from setting the text through the two event passes in Settle.
        const Clock::time_point Typed = Clock::now();
        Main->edMask->setText(QStringLiteral("a"));
        Settle();
        Best.Filter = std::min(Best.Filter, MillisecondsSince(Typed));
        Best.Filtered = Main->lbxAccs->count();

        const Clock::time_point Cleared = Clock::now();
        Main->edMask->clear();
        Settle();
        Best.Unfilter = std::min(Best.Unfilter, MillisecondsSince(Cleared));
    }
    return Best;
}

} // namespace

int main(int argc, char** argv) {
    // Set before the application object is built, so that Qt picks the offscreen platform.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QTemporaryDir Home;
    if (!Home.isValid()) return 1;
    // The window's settings go to a throw-away folder.
    qputenv("XDG_CONFIG_HOME", Home.path().toLocal8Bit());
    keplo::TLibraryScope Library;
    keplo::TApplication App(argc, argv);
    App.Initialize();
    // An unset or non-numeric variable reads as 0, which is raised to 1 repetition.
    const int Repetitions = std::max(1, qEnvironmentVariableIntValue("BENCH_LISTING_REPETITIONS"));
    const int Sizes[] = {10'000, 100'000};
    TTimes Times[2];
    for (int S = 0; S < 2; ++S) {
        // The files bench0.kvd and bench1.kvd live in the temporary folder, which is removed when
        // Home goes out of scope.
        const std::string File = Home.filePath(QStringLiteral("bench%1.kvd").arg(S)).toStdString();
        WriteDatabase(File, Sizes[S]);
        Times[S] = Measure(File, Repetitions);
        if (Times[S].Lines != Sizes[S]) {
            std::fprintf(stderr, "listed %d lines of %d entries\n", Times[S].Lines, Sizes[S]);
            return 1;
        }
    }
    std::printf("\nMain window listing (offscreen, best of %d)\n", Repetitions);
    std::printf("%-34s %10s %10s %8s\n", "work", "10k ms", "100k ms", "ratio");
    // The pointer to member picks the column; with linear growth the ratio of 100,000 to 10,000 is
    // about 10.
    auto Row = [&](const char* Work, double TTimes::*Field) {
        std::printf("%-34s %10.1f %10.1f %8.1f\n", Work, Times[0].*Field, Times[1].*Field,
                    Times[1].*Field / Times[0].*Field);
    };
    Row("start to window mapped", &TTimes::Start);
    Row("filter by one letter", &TTimes::Filter);
    Row("filter cleared (all lines again)", &TTimes::Unfilter);
    std::printf("(the filter \"a\" leaves %d and %d lines)\n", Times[0].Filtered,
                Times[1].Filtered);
    return 0;
}
