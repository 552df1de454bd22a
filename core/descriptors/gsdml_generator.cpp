/*
 * Decides whether a product code gets a GSDML file, renders the file's text and writes it.
 * generate_gsdml needs both a variant row and the ProfinetXml step. It reads the values from the
 * project files and hands them, with the row, to gsdml_document. write_gsdml builds the whole text
 * before writing, so any refusal leaves the target untouched.
 */
#include "descriptors/gsdml_generator.h"

#include "app/variant.h"
#include "common/atomic_file.h"
#include "descriptors/gsdml_values.h"
#include "descriptors/gsdml_variants.h"
#include "descriptors/gsdml_writer.h"

namespace braidor::descriptors {

bool has_gsdml(int product_code) {
    return gsdml_variant(product_code) != nullptr &&
           app::variant_for(product_code).shows_step(app::Step::ProfinetXml);
}

Result<std::string> generate_gsdml(int product_code, const app::ProjectFiles& files) {
    const GsdmlVariant* variant = gsdml_variant(product_code);
    if (variant == nullptr || !has_gsdml(product_code))
        return Failure{-1, "Product code " + std::to_string(product_code) + " has no PROFINET XML file"};
    const auto values = read_gsdml_values(*variant, files);
    if (!values) return values.failure();
    return gsdml_document(*variant, *values);
}

std::filesystem::path gsdml_target(const std::filesystem::path& chosen_file, const std::string& composed_name) {
    // Only the chosen file's folder is kept: choosing /out/typed.xml gives /out/ followed by the
    // composed name.
    return chosen_file.parent_path() / composed_name;
}

Status write_gsdml(int product_code, const app::ProjectFiles& files, const std::filesystem::path& target) {
    const auto document = generate_gsdml(product_code, files);
    if (!document) return document.failure();
    return write_file_atomically(target, *document);
}

}  // namespace braidor::descriptors
