// relicvale-save: inspect, check, convert and rewrite a save file through the
// game's own save code. For support staff and for recovering a player's file.
#include <cstdio>
#include <filesystem>
#include <iostream>
#include <optional>
#include <string>
#include <vector>

#include "engine/io/file.h"
#include "game/data/game_data_manager.h"
#include "game/data/save_dump.h"
#include "game/data/user_serialized_data.h"
#include "game/data/xml_saver.h"

namespace {

// Exit statuses for calling scripts: 2 is kept for a command line that parse() turns down, while a
// bad key or a file that cannot be read, converted or written gives 1.
constexpr int kOk = 0;
constexpr int kFailed = 1;
constexpr int kUsage = 2;

const char* const kUsageText =
    "usage: relicvale-save COMMAND ARGS [--plain] [--key KEY]\n"
    "  dump FILE        print the content, one value a line\n"
    "  check FILE       say whether the file loads\n"
    "  rewrite IN OUT   load IN and save its content to OUT the way the game saves\n"
    "  encrypt IN OUT   turn a plain save into an encrypted one\n"
    "  decrypt IN OUT   turn an encrypted save into a plain one\n"
    "  --plain          the files are plain XML (dump, check, rewrite)\n"
    "  --key KEY        the 32-character save key (default: the game's)\n";

struct Options {
    std::string command;
    std::vector<std::string> files;
    bool plain = false;
    std::string key{rv::kDefaultSaveKey};
};

// Returns nothing for any bad command line, and main() then prints the usage. Options may stand
// anywhere: in "--plain dump a.xml" the first word without dashes becomes the command and later
// ones become files.
std::optional<Options> parse(int argc, char** argv) {
    Options options;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--plain") {
            options.plain = true;
        } else if (arg == "--key") {
            // Steps past the value here, so the loop never sees it as an option or a file, even
            // when it begins with "--".
            if (++i >= argc) return std::nullopt;
            options.key = argv[i];
        } else if (arg.rfind("--", 0) == 0) {
            return std::nullopt;
        } else if (options.command.empty()) {
            options.command = arg;
        } else {
            options.files.push_back(arg);
        }
    }
    const bool oneFile = options.command == "dump" || options.command == "check";
    const bool twoFiles = options.command == "rewrite" || options.command == "encrypt" || options.command == "decrypt";
    // Also catches unknown and absent commands: both flags are then false, so no number of files
    // can pass.
    if (!(oneFile && options.files.size() == 1) && !(twoFiles && options.files.size() == 2)) return std::nullopt;
    // These two commands name the form of both files themselves, which leaves --plain nothing to
    // choose.
    if (options.plain && (options.command == "encrypt" || options.command == "decrypt")) return std::nullopt;
    return options;
}

int fail(const std::string& message) {
    std::cerr << "relicvale-save: " << message << "\n";
    return kFailed;
}

rv::XmlSaver saver(bool encrypted) {
    rv::XmlSaver xs;
    xs.EnableEncrypt = encrypted;
    return xs;
}

// Reading the text and building the object share one error string, so callers report either
// failure the same way, by testing for null.
std::unique_ptr<rv::UserSerializedData> load(const std::string& file, const Options& options, std::string& error) {
    const rv::XmlSaver xs = saver(!options.plain);
    const auto text = xs.LoadXML(file, options.key, &error);
    return text ? xs.DeserializeObject<rv::UserSerializedData>(*text, &error) : nullptr;
}

int dumpOrCheck(const Options& options) {
    std::string error;
    const auto content = load(options.files[0], options, error);
    if (!content) return fail("cannot read " + options.files[0] + ": " + error);
    if (options.command == "dump") {
        std::cout << rv::DumpSaveContent(*content);
    } else {
        // Reached only after the whole content was built as an object, so check covers more than
        // decryption.
        std::cout << options.files[0] << ": loads (" << content->GetUserCount() << " users)\n";
    }
    return kOk;
}

// One --plain flag and one key serve both files, so the form stays as it was. OUT receives what
// the loaded object serialises to, not a copy of IN's text.
int rewrite(const Options& options) {
    std::string error;
    const auto content = load(options.files[0], options, error);
    if (!content) return fail("cannot read " + options.files[0] + ": " + error);
    const rv::XmlSaver xs = saver(!options.plain);
    const auto outcome = xs.CreateXML(options.files[1], xs.SerializeObject(*content), options.key);
    if (!outcome) return fail("cannot write " + options.files[1] + ": " + outcome.error);
    return kOk;
}

// Works on the text alone and never builds the save object, so success here does not show that the
// save loads; check does that.
int convert(const Options& options) {
    std::string error;
    const auto text = eng::readFile(options.files[0], &error);
    if (!text) return fail(error);
    const rv::XmlSaver xs = saver(true);
    const auto converted = options.command == "encrypt" ? xs.Encrypt(*text, options.key) : xs.Decrypt(*text, options.key, &error);
    // Encrypt is given no error string, so its message ends after the file name.
    if (!converted) return fail("cannot " + options.command + " " + options.files[0] + (error.empty() ? "" : ": " + error));
    // Comes after the conversion test, so a failed conversion leaves OUT untouched.
    const auto outcome = eng::writeFileAtomically(options.files[1], *converted);
    if (!outcome) return fail("cannot write " + options.files[1] + ": " + outcome.error);
    return kOk;
}

}  // namespace

int main(int argc, char** argv) {
    const auto options = parse(argc, argv);
    if (!options) {
        std::cerr << kUsageText;
        return kUsage;
    }
    const bool encrypted = !options->plain;
    // The one key check for all commands, made before any file is opened. Plain runs skip it
    // because their key is not used for encryption.
    if (encrypted && !rv::XmlSaver::IsValidKey(options->key)) return fail("the key must be exactly 32 single-byte characters");
    if (options->command == "dump" || options->command == "check") return dumpOrCheck(*options);
    if (options->command == "rewrite") return rewrite(*options);
    return convert(*options);
}
