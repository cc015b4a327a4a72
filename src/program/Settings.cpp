#include "program/Settings.h"

#include <QFile>
#include <QString>
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <optional>

#include "platform/Error.h"
#include "platform/Files.h"
#include "platform/Text.h"

namespace vorlanta {

namespace {

constexpr qsizetype kSeparatorKeyLength = sizeof(kColumnSeparatorKey) - 1; // 36
constexpr qsizetype kLimitsKeyLength = sizeof(kIcnirpLimitsKey) - 1;       // 14
constexpr qsizetype kColorsHeaderLength = sizeof(kColorsSection) - 1;      // 8

// The colour section and each colour line end in LF then CR; every other line in CR then LF.
const QByteArray kCrLf("\r\n");
const QByteArray kLfCr("\n\r");
const QByteArray kCsvSection("[Import/Export - CSV files]");
const QByteArray kLimitsSection("[Limits]");

QString describe(const std::filesystem::path& path) {
    return QString::fromStdString(path.string());
}

Error unreadable(const QString& name, const QString& reason) {
    return Error(QStringLiteral("The settings file %1 could not be read: %2.").arg(name, reason));
}

// The whole file; nullopt when nothing of that name exists. Anything but a regular file (a folder, a FIFO
// that would block the start-up, a link to a device such as /dev/zero that never ends) is unreadable, and
// so is a file too large to be one of ours.
std::optional<QByteArray> readSettingsFile(const std::filesystem::path& path) {
    const QString name = describe(path);
    std::error_code error;
    if (std::filesystem::symlink_status(path, error).type() == std::filesystem::file_type::not_found)
        return std::nullopt;
    const std::filesystem::file_status target = std::filesystem::status(path, error);
    if (error && target.type() != std::filesystem::file_type::not_found) // not a dangling link
        throw unreadable(name, QString::fromStdString(error.message()));
    if (!std::filesystem::is_regular_file(target))
        throw unreadable(name, QStringLiteral("it is not a regular file"));
    QFile file(name);
    if (!file.open(QIODevice::ReadOnly))
        throw unreadable(name, file.errorString());
    QByteArray text = file.read(kMaxSettingsFileSize + 1);
    if (file.error() != QFileDevice::NoError)
        throw unreadable(name, file.errorString());
    if (text.size() > kMaxSettingsFileSize)
        throw unreadable(name, QStringLiteral("it is larger than %1 bytes").arg(kMaxSettingsFileSize));
    return text;
}

// Replaces the file by text followed by CR LF; the old file stays whole until the new one is complete.
void writeSettingsFile(const std::filesystem::path& path, const QByteArray& text) {
    try {
        files::WriteFileAtomically(path, text + kCrLf);
    } catch (const files::FileError& e) {
        throw Error(
            QStringLiteral("The settings file %1 could not be written: %2.").arg(describe(path), e.reason()));
    }
}

QByteArray separatorLine(int code) {
    return QByteArray(kColumnSeparatorKey) + static_cast<char>(static_cast<unsigned char>(code));
}

// "00#": at least three digits, zero-padded.
QByteArray threeDigits(int value) {
    return QByteArray::number(value).rightJustified(3, '0');
}

QByteArray colorLines(const ProgramSettings& settings) {
    QByteArray lines;
    for (int k = 0; k < 40; ++k) {
        const PaletteColor& c = settings.SourcePalette[k];
        lines += threeDigits(c.red) + threeDigits(c.green) + threeDigits(c.blue) + kLfCr;
    }
    return lines;
}

// A colour component as the reader of the colour lines takes it: the leading number of the group (blanks
// skipped, 0 when there is none), rounded half to even, kept within 0..255 so a hand-edited value never
// gives an invalid colour.
int readComponent(const QByteArray& text, qsizetype position) {
    QByteArray group;
    for (qsizetype i = position; i < position + 3 && i < text.size(); ++i) {
        const char ch = text[i];
        if (ch != ' ' && ch != '\t' && ch != '\n')
            group += ch;
    }
    qsizetype end = 0;
    if (end < group.size() && (group[end] == '-' || group[end] == '+'))
        ++end;
    const qsizetype digitsStart = end;
    bool point = false;
    while (end < group.size() &&
           ((group[end] >= '0' && group[end] <= '9') || (group[end] == '.' && !point))) {
        point = point || group[end] == '.';
        ++end;
    }
    if (end == digitsStart)
        return 0;
    bool ok = false;
    const double value = group.left(end).toDouble(&ok);
    if (!ok)
        return 0;
    return static_cast<int>(std::clamp(VbRound(value), 0.0, 255.0));
}

// The one character after key becomes value: replaced, or appended when the key ends the text. false
// when the key does not occur.
bool replaceCharacterAfter(QByteArray& text, const char* key, qsizetype keyLength, char value) {
    const qsizetype at = text.indexOf(key);
    if (at < 0)
        return false;
    const qsizetype valueAt = at + keyLength;
    if (valueAt < text.size())
        text[valueAt] = value;
    else
        text += value;
    return true;
}

} // namespace

std::filesystem::path SettingsFilePath(const ProgramSettings& settings) {
    return settings.WorkingDirectory / kSettingsFileName;
}

PaletteColor GeneratedPaletteColor(int entry) {
    // Park and Miller's minimal standard generator (multiplier 48271) from seed 1, mapped to [0, 1): the
    // same 19 colours on every first creation of the colour section. Components red, green, blue in turn
    // for entries 21, 22, ...
    constexpr std::uint64_t kModulus = 2147483647;
    std::uint64_t x = 1;
    int component[3] = {0, 0, 0};
    for (int k = 21; k <= entry; ++k)
        for (int& c : component) {
            x = (x * 48271) % kModulus;
            const double uniform = static_cast<double>(x - 1) / static_cast<double>(kModulus - 1);
            c = static_cast<int>(std::floor(256.0 * uniform));
        }
    return {component[0], component[1], component[2]};
}

QByteArray ComposeSettingsText(const ProgramSettings& settings, bool useIcnirpLimits) {
    return kCsvSection + kCrLf + separatorLine(settings.CsvSeparatorCode) + kCrLf + kLimitsSection + kCrLf +
           kIcnirpLimitsKey + (useIcnirpLimits ? '1' : '0') + kCrLf + kLfCr + kColorsSection + kLfCr +
           colorLines(settings);
}

void ReadSeparatorSetting(ProgramSettings& settings) {
    const auto path = SettingsFilePath(settings);
    const char defaultSeparator = static_cast<char>(kDefaultCsvSeparatorCode);
    const QByteArray defaultText = kCsvSection + kCrLf + separatorLine(kDefaultCsvSeparatorCode);
    std::optional<QByteArray> text = readSettingsFile(path);
    if (!text) {
        writeSettingsFile(path, defaultText);
        settings.CsvSeparatorCode = kDefaultCsvSeparatorCode;
        return;
    }
    const qsizetype at = text->indexOf(kColumnSeparatorKey);
    if (at < 0) {
        // Nothing of the file can be trusted: start it again; the next steps rebuild the limits digit and
        // the colour section.
        writeSettingsFile(path, defaultText);
        settings.CsvSeparatorCode = kDefaultCsvSeparatorCode;
        return;
    }
    const qsizetype valueAt = at + kSeparatorKeyLength;
    const int code = valueAt < text->size() ? static_cast<unsigned char>(text->at(valueAt)) : -1;
    if (IsUsableSeparatorCode(code)) {
        settings.CsvSeparatorCode = code;
        return;
    }
    // The key has no usable value (end of the text, a line end or a NUL): the default is put in its place,
    // the rest of the file stays.
    if (code == '\r' || code == '\n')
        text->insert(valueAt, defaultSeparator);
    else if (code == 0)
        (*text)[valueAt] = defaultSeparator;
    else
        *text += defaultSeparator;
    writeSettingsFile(path, *text);
    settings.CsvSeparatorCode = kDefaultCsvSeparatorCode;
}

void ReadLimitsSetting(const ProgramSettings& settings, LimitsInForce& limits) {
    const auto path = SettingsFilePath(settings);
    const QByteArray text = readSettingsFile(path).value_or(QByteArray());
    const qsizetype at = text.indexOf(kIcnirpLimitsKey);
    if (at >= 0) {
        const qsizetype valueAt = at + kLimitsKeyLength;
        limits.UseIcnirpLimits = valueAt < text.size() && text[valueAt] == '1';
        return;
    }
    writeSettingsFile(path, kCsvSection + kCrLf + separatorLine(settings.CsvSeparatorCode) + kCrLf +
                                kLimitsSection + kCrLf + kIcnirpLimitsKey + '1');
    limits.UseIcnirpLimits = true;
}

void ReadColorSettings(ProgramSettings& settings) {
    const auto path = SettingsFilePath(settings);
    QByteArray text = readSettingsFile(path).value_or(QByteArray());
    if (text.indexOf(kColorsSection) < 0) {
        // Entries 0..20 hold the built-in table at this point; 21..39 get the fixed pseudo-random colours.
        for (int k = 21; k < 40; ++k)
            settings.SourcePalette[k] = GeneratedPaletteColor(k);
        text += kLfCr + kColorsSection + kLfCr + colorLines(settings);
        writeSettingsFile(path, text);
        text = readSettingsFile(path).value_or(QByteArray());
    }
    const qsizetype at = text.indexOf(kColorsSection);
    // Past the header and its two line-end characters, whichever they are; each line is nine digits and
    // two line-end characters. Entries past the end of the text read as black.
    qsizetype position = at < 0 ? text.size() : at + kColorsHeaderLength + 2;
    for (int k = 0; k < 40; ++k) {
        PaletteColor& c = settings.SourcePalette[k];
        c.red = readComponent(text, position);
        position += 3;
        c.green = readComponent(text, position);
        position += 3;
        c.blue = readComponent(text, position);
        position += 5;
    }
}

void WriteSeparatorSetting(const ProgramSettings& settings, const LimitsInForce& limits) {
    const auto path = SettingsFilePath(settings);
    std::optional<QByteArray> text = readSettingsFile(path);
    const char value = static_cast<char>(static_cast<unsigned char>(settings.CsvSeparatorCode));
    if (!text || !replaceCharacterAfter(*text, kColumnSeparatorKey, kSeparatorKeyLength, value))
        text = ComposeSettingsText(settings, limits.UseIcnirpLimits);
    writeSettingsFile(path, *text);
}

void WriteLimitsSetting(const ProgramSettings& settings, bool useIcnirpLimits) {
    const auto path = SettingsFilePath(settings);
    std::optional<QByteArray> text = readSettingsFile(path);
    if (!text ||
        !replaceCharacterAfter(*text, kIcnirpLimitsKey, kLimitsKeyLength, useIcnirpLimits ? '1' : '0'))
        text = ComposeSettingsText(settings, useIcnirpLimits);
    writeSettingsFile(path, *text);
}

void WriteColorSettings(const ProgramSettings& settings, const LimitsInForce& limits) {
    const auto path = SettingsFilePath(settings);
    std::optional<QByteArray> text = readSettingsFile(path);
    if (!text) {
        writeSettingsFile(path, ComposeSettingsText(settings, limits.UseIcnirpLimits));
        return;
    }
    const qsizetype at = text->indexOf(kColorsSection);
    if (at < 0) {
        *text += kLfCr + kColorsSection + kLfCr;
    } else {
        // The header and the two characters after it stay (LF CR where the file ends too early).
        const qsizetype keep = at + kColorsHeaderLength + 2;
        if (text->size() >= keep)
            text->truncate(keep);
        else
            *text = text->left(at + kColorsHeaderLength) + kLfCr;
    }
    writeSettingsFile(path, *text + colorLines(settings));
}

} // namespace vorlanta
