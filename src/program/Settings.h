#pragma once

#include <QByteArray>
#include <filesystem>

#include "calc/LimitsInForce.h"
#include "program/ProgramSettings.h"

namespace vorlanta {

// The settings file Vorlanta.ini in WorkingDirectory keeps the CSV separator, the limits choice and
// colours 0..39 of SourcePalette. It is 8-bit text read whole and searched for three key texts; a
// character's code is its byte value (Windows-1252). Every write replaces the whole file atomically and
// ends the text with one CR LF of its own, after what the text already holds (so one-character rewrites
// let the file grow by CR LF each time; the colour writer cuts that tail away).
// Only a regular file (or a link to one) of at most kMaxSettingsFileSize bytes is read; anything else at
// that path is unreadable and is never replaced. Failures to read or write throw vorlanta::Error.

inline constexpr char kSettingsFileName[] = "Vorlanta.ini";
inline constexpr char kColumnSeparatorKey[] = "Character used as columns separator=";
inline constexpr char kIcnirpLimitsKey[] = "ICNIRP Limits=";
inline constexpr char kColorsSection[] = "[Colors]";
inline constexpr qint64 kMaxSettingsFileSize = 1024 * 1024; // bytes; a first file has 549

// WorkingDirectory/Vorlanta.ini.
std::filesystem::path SettingsFilePath(const ProgramSettings& settings);

// --- Start-up steps, in this order; each reads the file afresh and repairs it as needed ------------------
// Sets CsvSeparatorCode (kDefaultCsvSeparatorCode when the file is missing or has no usable separator).
void ReadSeparatorSetting(ProgramSettings& settings);
// Sets UseIcnirpLimits (true when the digit is "1" or the key is missing).
void ReadLimitsSetting(const ProgramSettings& settings, LimitsInForce& limits);
// Ensures the colour section (entries 21..39 get the fixed pseudo-random colours when it is first
// written) and reads SourcePalette entries 0..39 from it.
void ReadColorSettings(ProgramSettings& settings);

// --- Writers -------------------------------------------------------------------------------------------
// The character after the separator key becomes the one with code CsvSeparatorCode; the rest stays.
void WriteSeparatorSetting(const ProgramSettings& settings, const LimitsInForce& limits);
// The limits digit becomes "1" (ICNIRP) or "0" (user limits); the rest stays.
void WriteLimitsSetting(const ProgramSettings& settings, bool useIcnirpLimits);
// Everything after "[Colors]" and its two line-end characters is replaced by the 40 lines of
// SourcePalette entries 0..39. Called by the colour pickers that store their change.
void WriteColorSettings(const ProgramSettings& settings, const LimitsInForce& limits);
// A one-character writer that finds no file or no key writes the whole file afresh from the settings in
// memory (the limits digit from limits.UseIcnirpLimits, or the digit being written); the colour writer
// then appends the colour section to what the file holds.

// --- Pieces of the text, for the writers and for tests -----------------------------------------------
// Colour k (21..39) of the fixed pseudo-random sequence given to a first colour section.
PaletteColor GeneratedPaletteColor(int entry);
// The text of a complete settings file (without the final CR LF that a write adds) for the settings'
// separator, the given limits digit and SourcePalette entries 0..39.
QByteArray ComposeSettingsText(const ProgramSettings& settings, bool useIcnirpLimits);

} // namespace vorlanta
