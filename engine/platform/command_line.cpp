/*
 * Turns the argument list into LaunchOptions in one pass from left to right, and holds the usage
 * text for the same options. Options that take a value pull it from the next argument through a
 * shared lambda, and numbers then go through strict parsers that accept no trailing text. The
 * first problem ends the pass with a message in result.error, and the options read before it stay
 * set, so callers need to check ok() before using them.
 */
#include "engine/platform/command_line.h"

#include <charconv>

namespace eng {

namespace {

// Succeeds if the whole text is one int: "12px" stops at 'p' and fails, as do empty text and a
// number too large for int. After a failure `out` may already have changed, since "12px" still
// stores 12.
bool parseInt(const std::string& text, int& out) {
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, out);
    return ec == std::errc() && ptr == end;
}

// Splits at the first 'x': "1280x720" gives 1280 and 720, while "800x600x2" fails because "600x2"
// is not a number. The width is written before the height is checked.
bool parseWindowSize(const std::string& text, int& w, int& h) {
    auto x = text.find('x');
    if (x == std::string::npos) return false;
    return parseInt(text.substr(0, x), w) && parseInt(text.substr(x + 1), h) && w > 0 && h > 0;
}

}  // namespace

LaunchParseResult parseLaunchOptions(const std::vector<std::string>& args) {
    LaunchParseResult result;
    auto& o = result.options;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        // Captures `i` by reference and moves it onto the value, so the loop's own ++i then steps
        // past it. On failure it has already set result.error, and the caller just has to leave
        // the loop.
        auto value = [&](std::string& out) {
            if (i + 1 >= args.size()) {
                result.error = a + " needs a value";
                return false;
            }
            if (args[i + 1].empty()) {
                result.error = a + " needs a value, not an empty one";
                return false;
            }
            out = args[++i];
            return true;
        };
        std::string v;
        if (a == "--help" || a == "-h") o.help = true;
        else if (a == "--offline") o.offline = true;
        else if (a == "--fullscreen") o.fullscreen = true;
        else if (a == "--headless") o.headless = true;
        else if (a == "--verbose") o.verbose = true;
        else if (a == "--seed") {
            // There is no switch or inner loop here, so break ends the whole argument loop and the
            // first error is the one reported.
            if (!value(v)) break;
            std::uint64_t seed = 0;
            // Parsed as unsigned 64-bit, so a minus sign is rejected. The local keeps o.seed empty
            // unless the whole text is valid; seed 0 counts as given.
            const auto [ptr, ec] = std::from_chars(v.data(), v.data() + v.size(), seed);
            if (ec != std::errc() || ptr != v.data() + v.size()) { result.error = "--seed expects a whole number, got " + v; break; }
            o.seed = seed;
        }
        else if (a == "--language") { if (!value(o.language)) break; }
        else if (a == "--data-dir") { if (!value(o.dataDir)) break; }
        else if (a == "--screenshot") { if (!value(o.screenshot)) break; }
        else if (a == "--script") { if (!value(o.script)) break; }
        else if (a == "--promotion-base") { if (!value(o.promotionBase)) break; }
        else if (a == "--promotion-site") { if (!value(o.promotionSite)) break; }
        else if (a == "--window") {
            if (!value(v)) break;
            if (!parseWindowSize(v, o.windowWidth, o.windowHeight)) { result.error = "--window expects WIDTHxHEIGHT, got " + v; break; }
        } else if (a == "--frames") {
            if (!value(v)) break;
            // Zero is refused along with negatives, because a count above 0 is what limits the run
            // and the default of -1 means no limit.
            if (!parseInt(v, o.frames) || o.frames <= 0) { result.error = "--frames expects a positive number, got " + v; break; }
        } else if (a == "--level") {
            if (!value(v)) break;
            // Unlike --frames, 0 is valid here: it opens the first relic, and -1 is the default
            // for no level.
            if (!parseInt(v, o.level) || o.level < 0) { result.error = "--level expects a relic number (0, 1, ...), got " + v; break; }
        } else if (a == "--stage") {
            // Stored as plain text; neither the name nor the presence of --level is checked at
            // this point.
            if (!value(o.stage)) break;
        } else {
            result.error = "unknown option " + a;
            break;
        }
    }
    return result;
}

// The text is kept by hand, so an option added to parseLaunchOptions needs its line here too, and
// the window size shown has to match the defaults in LaunchOptions.
std::string launchUsage(const std::string& program) {
    return "usage: " + program + " [options]\n"
           "  --help               show this text\n"
           "  --language NAME      play in this language (e.g. English, ChineseSimplified)\n"
           "  --data-dir DIR       keep the save file in DIR\n"
           "  --offline            behave as if the internet were unreachable\n"
           "  --fullscreen         fill the screen\n"
           "  --window WxH         window size in pixels (default 1280x720)\n"
           "  --headless           no window and no sound (for tests)\n"
           "  --frames N           run N frames, then quit\n"
           "  --screenshot FILE    write the last frame to FILE as PNG\n"
           "  --script FILE        play back scripted touches from FILE\n"
           "  --seed N             start the random source from N (default: from the system)\n"
           "  --verbose            also print debug lines (such as the gate's question)\n"
           "  --promotion-base URL the cross-promotion service (none by default)\n"
           "  --promotion-site URL its pictures' site (default: the service's address)\n"
           "  --level N            open relic N's level directly (its Discovery stage)\n"
           "  --stage NAME         with --level: open at discovery, dig, clean or repair,\n"
           "                       the stages before it taken as done\n";
}

}  // namespace eng
