// Writes small valid inputs for every fuzz target into CORPUS/<target>/:
//   fuzz_seeds SOURCE_DIR CORPUS_DIR
// Telegrams come from the test data in SOURCE_DIR/tests/data; the files are
// made by the core's own writers, each behind the choice bytes its target
// reads first (see each target's comment).

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <iostream>
#include <string>
#include <vector>

#include "app/project_files.h"
#include "app/ui_text.h"
#include "app/variant.h"
#include "common/atomic_file.h"
#include "common/encoding.h"
#include "mbus/frame.h"
#include "mbus/network_file.h"
#include "mbus/scan_commands.h"
#include "params/parameter_file.h"
#include "tables/table_csv.h"
#include "tables/table_file.h"
#include "tables/table_registry.h"

using namespace braidor;
namespace fs = std::filesystem;

namespace {

using Bytes = std::vector<std::uint8_t>;

// corpus is set once in main before any seed is written, and every seed goes below it; written
// counts the seeds for the closing report.
fs::path corpus;
int written = 0;

// The seed file is the target's choice bytes followed by the body, stored as "seed-"+name in
// corpus/target, and the folder is created on demand. A failed write ends the program with status
// 1, so the success report is never printed for an incomplete corpus.
void seed(const char* target, const std::string& name, const Bytes& prefix, std::string_view body) {
    const fs::path folder = corpus / target;
    fs::create_directories(folder);
    std::string bytes(prefix.begin(), prefix.end());
    bytes += body;
    if (!write_file_atomically(folder / ("seed-" + name), bytes)) {
        std::cerr << "cannot write " << (folder / name) << "\n";
        std::exit(1);
    }
    ++written;
}

// Reads every .hex file in both test-data folders. A missing folder only sets ec, and unreadable
// or unparsable files are skipped, so the result may be empty, which main treats as an error.
std::vector<Bytes> telegrams(const fs::path& source) {
    std::vector<Bytes> found;
    for (const char* dir : {"tests/data/mbus-meters", "tests/data/decode-golden/hand-made"}) {
        std::error_code ec;
        for (const auto& entry : fs::directory_iterator(source / dir, ec)) {
            if (entry.path().extension() != ".hex") continue;
            const auto text = read_whole_file(entry.path());
            if (!text) continue;
            if (auto bytes = mbus::parse_hex_bytes(*text)) found.push_back(std::move(*bytes));
        }
    }
    return found;
}

// The prefix byte is language_file_fuzz's form choice: 0 as it is, 1 behind a UTF-8 mark, 2 UTF-16
// LE, 3 UTF-16 BE, 4 converted from Windows-1252 to UTF-8.
void language_seeds() {
    const std::string lines = "; heading\r\nSTR0009 = \xC2\xB6None Configuration Opened \xC2\xB6\r\n"
                              "STR0276 = Error row /#/ comment\r\nSTR 12 = Gr\xC3\xBC\xC3\x9F""e\n";
    seed("language_file_fuzz", "utf8", {0}, lines);
    seed("language_file_fuzz", "utf8-bom", {1}, lines);
    std::string le, be;
    // Each byte becomes one 16-bit unit with a zero high byte; little-endian puts the zero second,
    // big-endian first.
    for (char c : lines) {  // the lines are Latin-1 apart from the UTF-8 above
        le += c, le += '\0';
        be += '\0', be += c;
    }
    seed("language_file_fuzz", "utf16le", {2}, le);
    seed("language_file_fuzz", "utf16be", {3}, be);
    // 0xFC never occurs in valid UTF-8, so under form 0 the reader takes this text as
    // Windows-1252, while form 4 converts it before reading.
    seed("language_file_fuzz", "cp1252", {0}, "STR0276 = Fehler \xFC\x80\r\n");
    seed("language_file_fuzz", "cp1252-as-utf8", {4}, "STR0276 = Fehler \xFC\x80\r\n");
}

// The first prefix byte is the code's index in app::product_codes(), and each body holds the
// new-project defaults of that code.
void parameter_seeds() {
    const auto codes = app::product_codes();
    for (std::size_t i = 0; i < codes.size(); ++i) {
        const params::ParameterSet values(*params::variant_parameters(codes[i]), params::Start::new_project);
        seed("parameter_file_fuzz", std::to_string(codes[i]), {static_cast<std::uint8_t>(i), 4, 4},
             params::parameter_file_text(values));
    }
}

// A model of the table with its first rows filled with plausible values.
tables::TableModel filled_model(const tables::TableEntry& table, int product_code) {
    const app::ProjectFiles files(product_code, "/nonexistent-braidor-fuzz-project");
    tables::TableModel model = tables::make_table_model(table, product_code, files);
    // At most two rows per grid are filled. Check columns get "Y", and list columns cycle through
    // their items by row, so row 2 of a one-item list still gets item 0. Integer columns get the
    // lower bound plus row - 1, so bound 5 gives "5" and "6". Every other column gets "x1".
    for (int g = 0; g < model.grid_count(); ++g)
        for (int row = 1; row <= std::min(2, model.row_limit(g)); ++row)
            for (int c = 0; c < model.column_count(g); ++c) {
                const tables::ColumnDescriptor& column = model.column(g, c);
                const auto items = model.list_items(g, c);
                std::string value = "x1";
                if (column.editor == tables::EditorKind::check) value = "Y";
                else if (!items.empty()) value = items[static_cast<std::size_t>(row - 1) % items.size()];
                else if (column.check.kind == tables::CheckKind::integer)
                    value = std::to_string(model.context().bound(column.check.min) + row - 1);
                model.set_cell(g, row, c, value);
            }
    return model;
}

// CSV prefix {t, 0, g} picks table t, its first product code and choice byte g; g below 128 leaves
// bit 7 clear, so csv_import_fuzz imports into grid g in replace mode.
void table_seeds() {
    const app::UiTextTable texts;
    const auto tables = tables::all_tables();
    for (std::size_t t = 0; t < tables.size(); ++t) {
        const int code = tables[t].product_codes[0];
        const tables::TableModel model = filled_model(tables[t], code);
        const auto index = static_cast<std::uint8_t>(t);
        seed("table_file_fuzz", std::to_string(t), {index, 0}, tables::table_document_text(model));
        for (int g = 0; g < model.grid_count(); ++g)
            seed("csv_import_fuzz", std::to_string(t) + "-" + std::to_string(g),
                 {index, 0, static_cast<std::uint8_t>(g)}, tables::export_csv(model, g, texts));
    }
}

// Two meters with two variables each; the flags alternate, so both values of ident_num and scale
// occur. Each network is written for product codes 10 and 21.
void network_seeds() {
    mbus::MeterNetwork network;
    for (int n = 0; n < 2; ++n) {
        mbus::MeterNode node;
        node.description = "Meter " + std::to_string(n + 1);
        node.id_primary = n + 1;
        node.node_state = true;
        node.ident_num = n == 0;
        for (int v = 0; v < 2; ++v) {
            mbus::MeterVariable variable;
            variable.desc = "Energy " + std::to_string(v);
            variable.dim = v + 1;
            variable.scale = v == 0;
            node.variables.push_back(variable);
        }
        network.nodes.push_back(node);
    }
    seed("network_file_fuzz", "10", {0x50}, mbus::network_file_text(network, 10));
    seed("network_file_fuzz", "10-single", {0x54}, mbus::network_file_text(network, 10));
    seed("network_file_fuzz", "21", {0x01}, mbus::network_file_text(network, 21));
    seed("network_file_fuzz", "21-variable", {0x03}, mbus::network_file_text(network, 21));
}

// mbus_decode_fuzz takes the raw telegram with no prefix. hex_text_fuzz gets it as lowercase
// two-digit pairs, a space after each and a newline after every 16th byte. Only hex digits and
// whitespace appear, which that target's checks accept.
void telegram_seeds(const std::vector<Bytes>& found) {
    for (std::size_t i = 0; i < found.size(); ++i) {
        const std::string_view frame(reinterpret_cast<const char*>(found[i].data()), found[i].size());
        seed("mbus_decode_fuzz", std::to_string(i), {}, frame);
        std::string hex;
        for (std::size_t k = 0; k < found[i].size(); ++k) {
            char pair[4];
            std::snprintf(pair, sizeof pair, "%02x%c", found[i][k], k % 16 == 15 ? '\n' : ' ');
            hex += pair;
        }
        seed("hex_text_fuzz", std::to_string(i), {}, hex);
    }
}

// Operations of the scan target (mbus_scan_fuzz.cpp): 0 analyzer enabled,
// 1 line settings done, 2 NO_SLAVE, 3 E5, 4 n a long frame around n bytes,
// 6 analyzer disabled, 10 n time passes (n steps), 11 b stop or abort;
// each after nine bytes of settings.
void scan_seeds(const std::vector<Bytes>& found) {
    // Nine bytes in the order settings_from reads them. For the primary settings this gives parity
    // pick 1, 2400 baud, App_Reset_Byte 1*2-1 = 1, Cut_After 2-1 = 1, stretch 90 % and -100 ms,
    // and addresses -2 to 5. A first byte of 1 selects the secondary scan.
    const Bytes primary_settings = {0x00, 1, 0, 1, 2, 50, 0, 0, 3};
    const Bytes secondary_settings = {0x01, 1, 0, 1, 2, 50, 0, 0, 3};
    // Operation 10 with 20 steps of 40 ms lets 800 ms pass.
    Bytes wait = {10, 20};
    for (std::size_t i = 0; i < found.size() && i < 3; ++i) {
        const Bytes& frame = found[i];
        // A frame under 6 bytes has no user data, and operation 4 carries the length in one byte,
        // so at most 255 bytes fit.
        if (frame.size() < 6 || frame.size() - 6 > 255) continue;
        // Drops the four header bytes, the checksum and the stop byte; operation 4 rebuilds the
        // frame around these bytes.
        Bytes user_data(frame.begin() + 4, frame.end() - 2);
        Bytes telegram = {4, static_cast<std::uint8_t>(user_data.size())};
        telegram.insert(telegram.end(), user_data.begin(), user_data.end());

        Bytes primary = primary_settings;
        for (const Bytes& part : {Bytes{0, 1}, wait, wait, wait, telegram, wait, telegram, wait, wait, Bytes{6}})
            primary.insert(primary.end(), part.begin(), part.end());
        seed("mbus_scan_fuzz", "primary-" + std::to_string(i), {}, std::string(primary.begin(), primary.end()));

        Bytes secondary = secondary_settings;
        // Unlike the primary run, this run adds NO_SLAVE and an E5 reply. Operation 11 with an
        // even byte stops the scan instead of aborting it.
        for (const Bytes& part : {Bytes{0, 1}, wait, wait, Bytes{2}, wait, Bytes{3}, wait, telegram, wait,
                                  Bytes{11, 0}, wait, Bytes{6}})
            secondary.insert(secondary.end(), part.begin(), part.end());
        seed("mbus_scan_fuzz", "secondary-" + std::to_string(i), {},
             std::string(secondary.begin(), secondary.end()));
    }
}

// The poll-state target (poll_state_fuzz.cpp): 1 the converter is known,
// then operations: 0 c command c sent, 1 n m a reply of 4n + m bytes from
// the converter, 6 s n a slave (s odd) or poll number of n characters.
void poll_seeds() {
    const Bytes status = {1, 0, 1, 1, 1, 0, 0xB0, 0x05, 0xFF, 0x00};
    const Bytes errors = {1, 0, 3, 1, 2, 1, 0xB2, 1, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF};
    const Bytes transparent = {1, 0, 5, 1, 0, 2, 0xB4, 1, 6, 1, 2, 0x31, 0x32};
    seed("poll_state_fuzz", "status", {}, std::string(status.begin(), status.end()));
    seed("poll_state_fuzz", "errors", {}, std::string(errors.begin(), errors.end()));
    seed("poll_state_fuzz", "transparent", {}, std::string(transparent.begin(), transparent.end()));
}

}  // namespace

// Exits with 2 on wrong usage and 1 when no telegram is found, before any seed is written; it
// returns 0 after all targets are seeded.
int main(int argc, char** argv) {
    if (argc != 3) {
        std::cerr << "usage: fuzz_seeds SOURCE_DIR CORPUS_DIR\n";
        return 2;
    }
    corpus = argv[2];
    const std::vector<Bytes> found = telegrams(argv[1]);
    if (found.empty()) {
        std::cerr << "no telegrams found under " << argv[1] << "/tests/data\n";
        return 1;
    }
    language_seeds();
    parameter_seeds();
    table_seeds();
    network_seeds();
    telegram_seeds(found);
    scan_seeds(found);
    poll_seeds();
    std::cout << written << " seeds written to " << corpus.string() << "\n";
    return 0;
}
