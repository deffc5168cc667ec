#pragma once
// The rule every project and template name follows, whether typed, pasted, accepted with OK or
// changed in the object inspector. A name becomes one folder or file name, so the rule is shared by
// every dialog that takes one (project name, save-as, template name, archive import) and by the
// inspector's rename of the open project.
//
// Typing: a blank becomes "_"; the characters ! " # $ % & ' ( ) * + , . / : ; < > ? @ \ ^ { | } ~
// (codes 33-44, 46, 47, 58-60, 62-64, 92, 94, 123-126) are refused as they are typed; nothing past
// ProjectNameMaxLength characters is taken. Letters, digits, "-", "=", "[", "]", "_", "`" and every
// character above code 126 pass.
//
// A whole text (a paste, OK, a rename) is taken only when every character passes (blanks count as
// "_"), it is not empty once trimmed, fits in ProjectNameMaxLength and is a safe single path
// component (CheckPathName): a refused text is refused whole, never cut to what passes.
#include <QString>

#include <optional>

inline constexpr int ProjectNameMaxLength = 32;

// The character a typed key puts into the name: "_" for a blank, none for a refused character.
std::optional<QChar> ProjectNameChar(QChar aTyped);
bool IsRefusedNameChar(QChar aChar);

// Text typed key by key into an edit holding aCurrent: what the edit holds afterwards (refused
// characters dropped, blanks made "_", cut at the maximum length).
QString TypeIntoProjectName(const QString &aCurrent, const QString &aTyped);

// A pasted text: blanks made "_"; none when any character is refused or the result does not fit
// beside aCurrentLength characters.
std::optional<QString> PasteProjectName(const QString &aPasted, int aCurrentLength = 0);

// The whole name as the rule takes it (trimmed, inner blanks made "_"); none when the rule or the path check refuses it.
// aWhy, when given, receives the reason (for a log, not for the user: the dialogs show their own text).
std::optional<QString> AcceptProjectName(const QString &aName, QString *aWhy = nullptr);
