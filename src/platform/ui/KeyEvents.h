#pragma once

#include <QKeyEvent>
#include <memory>
#include <optional>

namespace vorlanta::ui {

// Key codes as key handlers receive them: the code of the typed character in the program's 8-bit code
// page (Windows-1252), with these two keys that type no printable character.
inline constexpr int kKeyBackspace = 8;
inline constexpr int kKeyEnter = 13;
inline constexpr int kKeyDelete = 127;
// A typed character that the code page lacks, or a text of several characters (an input method's).
inline constexpr int kKeyOutsideCodePage = -1;

// The code a key handler receives for a key press: kKeyEnter for Return and Enter, kKeyBackspace for
// Backspace, kKeyDelete for Delete, else the code of the typed character. nullopt for a key that types no
// character (arrows, Home, Tab, modifiers, function keys): such a key keeps its own effect and reaches no
// key handler.
std::optional<int> KeyCode(const QKeyEvent& event);

// A key press that types the character of `code` (so that KeyCode gives `code` back); sent in place of a
// key that a handler replaced by another.
std::unique_ptr<QKeyEvent> KeyPressFor(int code);

// Whether a focus change counts as the user entering or leaving a box. It does not when another window
// takes the focus or gives it back (a message box, a pop-up list): a message shown while a box is left
// must not make the box be left, and its handler run, once more.
bool CountsAsFocusChange(Qt::FocusReason reason);

} // namespace vorlanta::ui
