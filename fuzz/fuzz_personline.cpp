// The person-list line: whatever the number, name and birth date, the line
// keeps its byte columns - a three-character number, a blank, a name field
// of exactly 24 CP932 bytes, a blank, a ten-character date field - and a
// simple name and date come back as words 2 and 3.

#include "core/personline.h"
#include "core/textfile.h"
#include "core/textutils.h"
#include "fuzz/fuzzsupport.h"

#include <QStringDecoder>
#include <QStringEncoder>

using namespace rytmo;

namespace {

bool oneWord(const QString &t)
{
    if (t.isEmpty())
        return false;
    for (const QChar c : t) {
        if (IsBlank(c) || c == u'\r' || c == u'\n')
            return false;
    }
    return true;
}

// CP932 bytes of text when it has an exact CP932 form.
std::optional<QByteArray> exactCp932(const QString &text)
{
    QStringEncoder encoder("windows-31j", QStringEncoder::Flag::Stateless);
    const QByteArray bytes = encoder(text);
    if (encoder.hasError())
        return std::nullopt;
    QStringDecoder decoder("windows-31j", QStringDecoder::Flag::Stateless);
    if (decoder(bytes) != text)
        return std::nullopt;
    return bytes;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    fuzz::Input in(data, size);
    const QString number = QString::fromUtf8(in.piece());
    const QString name = QString::fromUtf8(in.piece());
    const QString birth = QString::fromUtf8(in.rest());

    const QString line = FormatPersonLine(number, name, birth);
    const QString all = number + u'|' + name + u'|' + birth + u" -> " + line;
    FUZZ_CHECK(line.size() >= 3 + 1 + 1 + 10, all);
    const QString numberField = line.left(3);
    FUZZ_CHECK(numberField == PersonNumberField(number), all);
    FUZZ_CHECK(numberField.size() == 3, all);
    FUZZ_CHECK(line.at(3) == u' ', all);
    const QString dateField = line.right(10);
    FUZZ_CHECK(line.at(line.size() - 11) == u' ', all);
    const QString nameField = line.mid(4, line.size() - 4 - 11);
    FUZZ_CHECK(Cp932Length(nameField) == 24, all);
    // The field is the front of the name, padded with half-width spaces.
    QString kept = nameField;
    while (kept.endsWith(u' '))
        kept.chop(1);
    FUZZ_CHECK(name.startsWith(kept), all);
    if (const auto bytes = exactCp932(nameField))
        FUZZ_CHECK(bytes->size() == 24, all);
    FUZZ_CHECK(birth.startsWith(TrimRightBlanks(dateField)), all);
    FUZZ_CHECK(PersonEntry(line) == line.mid(4), all);

    // What the request dialogs take from a picked line.
    if (oneWord(number) && number.size() <= 3 && oneWord(name) && Cp932Length(name) <= 24
        && oneWord(birth) && birth.size() <= 10) {
        FUZZ_CHECK(GetWord(line, 1) == number, all);
        FUZZ_CHECK(GetWord(line, 2) == name, all);
        FUZZ_CHECK(GetWord(line, 3) == birth, all);
    }
    return 0;
}
