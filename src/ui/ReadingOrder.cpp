#include "ui/ReadingOrder.h"

#include "base/Cp1251.h"
#include "ui/QtText.h"

#include <QCollator>
#include <QLocale>

#include <algorithm>
#include <numeric>

namespace keplo {

namespace {

// QString's own order (UTF-16 code units), for the names in code page 1251.
bool CodesLess(std::string_view A, std::string_view B) {
    const std::size_t N = std::min(A.size(), B.size());
    for (std::size_t I = 0; I < N; ++I) {
        const char32_t CA = Cp1251ToUnicode(static_cast<unsigned char>(A[I]));
        const char32_t CB = Cp1251ToUnicode(static_cast<unsigned char>(B[I]));
        if (CA != CB) return CA < CB;
    }
    return A.size() < B.size();
}

// One buffer for the names in turn, wiped in all its capacity when it goes.
class TNameBuffer {
public:
    TNameBuffer() { FText.reserve(MaxDatabaseText + 1); }
    ~TNameBuffer() { Wipe(); }
    TNameBuffer(const TNameBuffer&) = delete;
    TNameBuffer& operator=(const TNameBuffer&) = delete;

    const QString& Hold(std::string_view Name) {
        const auto Size = static_cast<qsizetype>(Name.size());
        if (Size > FText.capacity()) {
            Wipe();
            FText.reserve(Size);
        }
        FText.resize(Size);
        QChar* Out = FText.data();
        for (char B : Name)
            *Out++ = QChar(static_cast<char16_t>(Cp1251ToUnicode(static_cast<unsigned char>(B))));
        return FText;
    }

private:
    void Wipe() {
        FText.resize(FText.capacity());
        WipeText(FText);
    }

    QString FText;
};

} // namespace

std::vector<int> ReadingOrder(const std::vector<std::string_view>& Names) {
    QCollator Collator{QLocale(QLocale::English, QLocale::UnitedStates)};
    Collator.setCaseSensitivity(Qt::CaseInsensitive);
    // Each name's collation key is made once, so that the sort compares keys and not the
    // texts again and again. The names pass through one buffer, large enough for any name
    // of the database, so that none is left behind in a freed block.
    std::vector<QCollatorSortKey> Keys;
    Keys.reserve(Names.size());
    TNameBuffer Buffer;
    for (std::string_view Name : Names) Keys.push_back(Collator.sortKey(Buffer.Hold(Name)));
    std::vector<int> Order(Names.size());
    std::iota(Order.begin(), Order.end(), 0);
    std::stable_sort(Order.begin(), Order.end(), [&](int A, int B) {
        const int Compared = Keys[A].compare(Keys[B]);
        if (Compared != 0) return Compared < 0;
        return CodesLess(Names[A], Names[B]);
    });
    return Order;
}

} // namespace keplo
