// The setup script's sections and the keys each acts on, in one table: the
// interpreter dispatches on it and the vendor tool's check reads it, so that
// a section or key added here is known to both. A new section is one row of
// kScriptSections (script/interpreter.cpp) and the handler it names.
#pragma once

#include "script/script_line.h"

enum class ScriptPass;

// Applies one key/value line of the section; false for a key it does not act on.
using SectionHandler = bool (*)(ScriptPass pass, const KeyValueLine& line);

struct ScriptSection {
    char letter;               // the header's first letter, upper case: "[AppName]" is 'A'
    const char* name;          // the header as check names it
    const char* keys;          // the key letters it acts on; nullptr: any key, one table entry per line
    const char* expandedKeys;  // the keys whose "~x" references are expanded; "*": all of them
    SectionHandler apply;
};

// The row of a header letter, or nullptr for a section the interpreter ignores.
const ScriptSection* FindScriptSection(char letter);
// Every row, for the tools and the tests that walk the grammar.
const ScriptSection* ScriptSectionsBegin();
const ScriptSection* ScriptSectionsEnd();

bool SectionTakesKey(const ScriptSection& section, char keyLetter);
bool SectionExpandsValue(const ScriptSection& section, char keyLetter);
// The letter of the variable a reference letter ("~x") reads, or '\0' for
// none: lower case, 'e' read as 'a' and '1' as 'p'.
char VariableLetter(char letter);
// Tables of entries ([Files], [GroupIcons]) take any key.
inline bool SectionIsTable(const ScriptSection& section) { return section.keys == nullptr; }
