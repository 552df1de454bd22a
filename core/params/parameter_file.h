#pragma once
// Reading and writing a project's parameter file ParGen.xml for one variant.
//
// Reading looks each key up by name among the children of the document
// element (an XML declaration, comments or processing instructions before it
// are passed over) and applies the key's reading rule; an absent key takes
// its default. Writing rebuilds the whole document: root Par_Gen with the
// variant's keys in order, then the comment "SW_VERSION = <version>" after
// the root, saved through a temporary file and a rename.

#include <filesystem>
#include <string>

#include "common/result.h"
#include "params/parameter_document.h"
#include "params/parameter_set.h"

namespace braidor::params {

enum class FileState {
    absent,      // no parameter file: the values are a new project's
    read,        // read; absent keys took their defaults
    unreadable,  // not well-formed XML: the values are the absent-key defaults
};

struct LoadedParameters {
    ParameterSet values;
    FileState state = FileState::absent;
    std::string problem;  // the parser's message when unreadable

    // An unreadable file still holds whatever the user had; replacing it with
    // the values shown needs the user's explicit confirmation.
    bool save_needs_confirmation() const { return state == FileState::unreadable; }
};

// Loads the parameter file of a variant as the Set Communication window does
// each time it is shown.
LoadedParameters load_parameters(const VariantParameters& variant, const std::filesystem::path& file);

// The values held by an open document (every key absent when it holds none).
ParameterSet read_parameters(const VariantParameters& variant, const ParameterDocument& document);

// The whole file as written: no declaration, no indentation.
std::string parameter_file_text(const ParameterSet& values);

// Writes the file whole, replacing any previous one.
Status save_parameters(const ParameterSet& values, const std::filesystem::path& file);

}  // namespace braidor::params
