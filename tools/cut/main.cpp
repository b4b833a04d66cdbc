// relicvale-cut: turns one relic picture and its authored cut lines into the
// pictures a relic's stages need, so that a relic is one drawing and one
// small description:
//
//   relicvale-cut CUT.json WHOLE.png OUT_DIR
//
// CUT.json names the pieces, each a polygon in the picture's pixels (origin
// top-left, as the drawing is authored):
//
//   { "pieces": [ { "name": "piece_0", "polygon": [[x, y], ...] }, ... ],
//     "outline": { "width": 6, "color": [74, 52, 32] } }
//
// OUT_DIR receives NAME.png for every piece (the picture's pixels inside the
// polygon, cropped to the polygon's box), outline.png (the drawing's contour
// at full size), line.png (the drawing as a picture to colour in: white
// paper inside its contour, its dark strokes and the borders between its
// colours drawn as lines in the outline colour, transparent outside; full
// size) and pieces.json (each piece's box in the whole picture, in pixels
// from the top-left and from the bottom-left).
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <utility>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#include <stb/stb_image.h>
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb/stb_image_write.h>

namespace {

struct Point {
    double x = 0, y = 0;
};

struct Piece {
    std::string name;
    std::vector<Point> polygon;
};

struct Picture {
    int width = 0, height = 0;
    std::vector<unsigned char> rgba;
    unsigned char* at(int x, int y) { return &rgba[(static_cast<std::size_t>(y) * width + x) * 4]; }
};

int fail(const std::string& message) {
    std::fprintf(stderr, "relicvale-cut: %s\n", message.c_str());
    return 1;
}

// Even-odd rule: is the pixel centre inside the polygon?
bool inside(const std::vector<Point>& polygon, double x, double y) {
    bool in = false;
    for (std::size_t i = 0, j = polygon.size() - 1; i < polygon.size(); j = i++) {
        const Point& a = polygon[i];
        const Point& b = polygon[j];
        if ((a.y > y) != (b.y > y) && x < (b.x - a.x) * (y - a.y) / (b.y - a.y) + a.x) in = !in;
    }
    return in;
}

// Pieces are names of files in the output folder: plain names only.
bool plainName(const std::string& name) {
    if (name.empty() || name.size() > 64) return false;
    return std::all_of(name.begin(), name.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_';
    });
}

bool writePng(const std::filesystem::path& file, const Picture& picture) {
    return stbi_write_png(file.string().c_str(), picture.width, picture.height, 4, picture.rgba.data(),
                          picture.width * 4) != 0;
}

std::string readPieces(const std::filesystem::path& file, std::vector<Piece>& pieces, int& outlineWidth,
                       unsigned char outlineColor[3]) {
    std::ifstream in(file);
    if (!in) return "cannot read " + file.string();
    nlohmann::json doc;
    try {
        in >> doc;
    } catch (const nlohmann::json::exception& e) {
        return file.string() + ": not JSON: " + e.what();
    }
    if (!doc.is_object() || !doc.contains("pieces") || !doc["pieces"].is_array() || doc["pieces"].empty())
        return file.string() + ": \"pieces\" must be a list of pieces";
    for (std::size_t i = 0; i < doc["pieces"].size(); ++i) {
        const auto& p = doc["pieces"][i];
        const std::string where = file.string() + ": pieces[" + std::to_string(i) + "]";
        if (!p.is_object() || !p.contains("name") || !p["name"].is_string()) return where + ".name: missing";
        Piece piece;
        piece.name = p["name"].get<std::string>();
        if (!plainName(piece.name) || piece.name == "outline" || piece.name == "pieces" ||
            piece.name == "line")
            return where + ".name: \"" + piece.name + "\" must be lower-case letters, digits and _";
        if (!p.contains("polygon") || !p["polygon"].is_array() || p["polygon"].size() < 3)
            return where + ".polygon: needs at least three points";
        for (const auto& point : p["polygon"]) {
            if (!point.is_array() || point.size() != 2 || !point[0].is_number() || !point[1].is_number())
                return where + ".polygon: every point is [x, y]";
            piece.polygon.push_back({point[0].get<double>(), point[1].get<double>()});
        }
        pieces.push_back(std::move(piece));
    }
    if (doc.contains("outline")) {
        const auto& o = doc["outline"];
        if (o.contains("width") && o["width"].is_number_integer()) outlineWidth = std::clamp(o["width"].get<int>(), 1, 32);
        if (o.contains("color") && o["color"].is_array() && o["color"].size() == 3)
            for (int c = 0; c < 3; ++c) outlineColor[c] = static_cast<unsigned char>(std::clamp(o["color"][c].get<int>(), 0, 255));
    }
    return {};
}

// The drawing's contour: opaque pixels within `width` of a transparent one.
Picture outlineOf(Picture& whole, int width, const unsigned char color[3]) {
    Picture out{whole.width, whole.height, std::vector<unsigned char>(whole.rgba.size(), 0)};
    auto opaque = [&](int x, int y) {
        return x >= 0 && y >= 0 && x < whole.width && y < whole.height && whole.at(x, y)[3] > 127;
    };
    for (int y = 0; y < whole.height; ++y)
        for (int x = 0; x < whole.width; ++x) {
            if (!opaque(x, y)) continue;
            bool edge = false;
            for (int dy = -width; dy <= width && !edge; ++dy)
                for (int dx = -width; dx <= width && !edge; ++dx)
                    if (dx * dx + dy * dy <= width * width && !opaque(x + dx, y + dy)) edge = true;
            if (!edge) continue;
            unsigned char* p = out.at(x, y);
            p[0] = color[0], p[1] = color[1], p[2] = color[2], p[3] = 255;
        }
    return out;
}

// Whether two colours differ enough to be two areas of the drawing.
bool differentAreas(const unsigned char* a, const unsigned char* b) {
    int most = 0;
    for (int c = 0; c < 3; ++c) most = std::max(most, std::abs(int(a[c]) - int(b[c])));
    return most > 48;
}

// The drawing as a line picture for colouring in. Inside the contour the
// paper is white; a pixel becomes line where the drawing has a dark stroke,
// where it meets the outside (the contour, `width` thick) or where
// the colour changes from one area to the next, so that every shape of the
// drawing is a space of its own to fill. A wide dark area (black lacquer)
// is a shape too: only its border is drawn. Outside the contour the picture
// is transparent (white, so soft edges stay light).
Picture lineOf(Picture& whole, int width, const unsigned char color[3]) {
    Picture out{whole.width, whole.height, std::vector<unsigned char>(whole.rgba.size(), 0)};
    auto opaque = [&](int x, int y) {
        return x >= 0 && y >= 0 && x < whole.width && y < whole.height && whole.at(x, y)[3] > 127;
    };
    auto dark = [&](int x, int y) {
        const unsigned char* w = whole.at(x, y);
        return (w[0] * 299 + w[1] * 587 + w[2] * 114) / 1000 < 90;
    };
    // Strokes are at most this far from a lighter pixel; darker areas wider than that are shapes.
    constexpr int kStrokeReach = 10;
    auto darkStroke = [&](int x, int y) {
        if (!dark(x, y)) return false;
        for (int dy = -kStrokeReach; dy <= kStrokeReach; ++dy)
            for (int dx = -kStrokeReach; dx <= kStrokeReach; ++dx)
                if (dx * dx + dy * dy <= kStrokeReach * kStrokeReach && opaque(x + dx, y + dy) && !dark(x + dx, y + dy))
                    return true;
        return false;
    };
    const int contour = std::max(1, width);
    for (int y = 0; y < whole.height; ++y)
        for (int x = 0; x < whole.width; ++x) {
            unsigned char* p = out.at(x, y);
            const unsigned char* w = whole.at(x, y);
            if (!opaque(x, y)) {
                // The soft rim of the drawing keeps its coverage, in line colour.
                for (int c = 0; c < 3; ++c) p[c] = w[3] ? color[c] : 255;
                p[3] = w[3];
                continue;
            }
            bool line = false;
            for (int dy = -contour; dy <= contour && !line; ++dy)
                for (int dx = -contour; dx <= contour && !line; ++dx)
                    if (dx * dx + dy * dy <= contour * contour && !opaque(x + dx, y + dy)) line = true;
            // A border between two areas: the pixels on either side differ.
            if (!line && opaque(x - 1, y) && opaque(x + 1, y)) line = differentAreas(whole.at(x - 1, y), whole.at(x + 1, y));
            if (!line && opaque(x, y - 1) && opaque(x, y + 1)) line = differentAreas(whole.at(x, y - 1), whole.at(x, y + 1));
            if (!line) line = darkStroke(x, y);
            for (int c = 0; c < 3; ++c) p[c] = line ? color[c] : 255;
            p[3] = 255;
        }
    return out;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 4) return fail("usage: relicvale-cut CUT.json WHOLE.png OUT_DIR");
    const std::filesystem::path cutFile = argv[1], wholeFile = argv[2], outDir = argv[3];
    std::vector<Piece> pieces;
    int outlineWidth = 6;
    unsigned char outlineColor[3] = {74, 52, 32};
    if (std::string error = readPieces(cutFile, pieces, outlineWidth, outlineColor); !error.empty()) return fail(error);

    int channels = 0;
    Picture whole;
    unsigned char* pixels = stbi_load(wholeFile.string().c_str(), &whole.width, &whole.height, &channels, 4);
    if (pixels == nullptr) return fail("cannot decode " + wholeFile.string());
    whole.rgba.assign(pixels, pixels + static_cast<std::size_t>(whole.width) * whole.height * 4);
    stbi_image_free(pixels);

    std::error_code ec;
    std::filesystem::create_directories(outDir, ec);
    nlohmann::json placements = nlohmann::json::array();
    for (const Piece& piece : pieces) {
        double minX = 1e9, minY = 1e9, maxX = -1e9, maxY = -1e9;
        for (const Point& p : piece.polygon) {
            minX = std::min(minX, p.x), minY = std::min(minY, p.y);
            maxX = std::max(maxX, p.x), maxY = std::max(maxY, p.y);
        }
        const int x0 = std::clamp(static_cast<int>(std::floor(minX)), 0, whole.width - 1);
        const int y0 = std::clamp(static_cast<int>(std::floor(minY)), 0, whole.height - 1);
        const int x1 = std::clamp(static_cast<int>(std::ceil(maxX)), x0 + 1, whole.width);
        const int y1 = std::clamp(static_cast<int>(std::ceil(maxY)), y0 + 1, whole.height);
        Picture cut{x1 - x0, y1 - y0, std::vector<unsigned char>(static_cast<std::size_t>(x1 - x0) * (y1 - y0) * 4, 0)};
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x)
                if (inside(piece.polygon, x + 0.5, y + 0.5)) std::copy_n(whole.at(x, y), 4, cut.at(x - x0, y - y0));
        if (!writePng(outDir / (piece.name + ".png"), cut)) return fail("cannot write " + piece.name + ".png");
        placements.push_back({{"name", piece.name},
                              {"x", x0},
                              {"y", y0},
                              {"yFromBottom", whole.height - y1},
                              {"width", x1 - x0},
                              {"height", y1 - y0}});
    }
    if (!writePng(outDir / "outline.png", outlineOf(whole, outlineWidth, outlineColor)))
        return fail("cannot write outline.png");
    if (!writePng(outDir / "line.png", lineOf(whole, outlineWidth, outlineColor))) return fail("cannot write line.png");
    std::ofstream out(outDir / "pieces.json", std::ios::trunc);
    out << nlohmann::json{{"width", whole.width}, {"height", whole.height}, {"pieces", placements}}.dump(2) << "\n";
    if (!out) return fail("cannot write pieces.json");
    return 0;
}
