// Raster fonts: Windows .fon/.fnt files read with FreeType, one face per size.
#include "screen_internal.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_WINFONTS_H

#include <algorithm>
#include <cctype>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fnmatch.h>
#include <optional>

namespace ziv::screen::detail {
namespace {

struct Glyph {
    bool loaded = false;
    int left = 0, top = 0; // offset of the bitmap from the pen position on the baseline
    int width = 0, rows = 0;
    int advance = 0;
    std::vector<std::uint8_t> bits; // width * rows, 1 where the glyph is set
};

struct Face {
    FT_Face face = nullptr;
    std::string family;
    int height = 0; // the cell: rows one line of text takes
    int width = 0;
    int char_height = 0; // the cell less its internal leading: the face's nominal pixel size
    int ascent = 0;
    std::vector<Glyph> glyphs = std::vector<Glyph>(256);
};

// What set_font asked for, kept so that the best fit follows the screen.
struct Request {
    std::string typeface;
    std::optional<int> height, width, number;
    bool best_fit = false;
};

// The layout of the pictures was drawn for a screen of 480 rows.
constexpr int layout_rows = 480;

struct Fonts {
    FT_Library library = nullptr;
    std::vector<Face> faces;
    int current = -1;
    std::optional<Request> request;
    int rows = layout_rows; // of the screen at hand
};

Fonts& fonts() {
    static Fonts f;
    return f;
}

std::string lower(std::string_view s) {
    std::string out(s);
    for (char& c : out)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

// Opens every raster face of one file; false when it holds none.
bool add_font_file(const std::string& path) {
    Fonts& f = fonts();
    FT_Face probe = nullptr;
    if (FT_New_Face(f.library, path.c_str(), -1, &probe) != 0)
        return false;
    const long count = probe->num_faces;
    FT_Done_Face(probe);
    bool any = false;
    for (long i = 0; i < count; ++i) {
        FT_Face face = nullptr;
        if (FT_New_Face(f.library, path.c_str(), i, &face) != 0)
            continue;
        if (!FT_HAS_FIXED_SIZES(face) || face->num_fixed_sizes < 1 ||
            FT_Select_Size(face, 0) != 0) {
            FT_Done_Face(face);
            continue;
        }
        // Windows raster fonts carry one charmap of their own code page, which FreeType does
        // not select by itself; without it character codes would not reach their glyphs.
        if (face->num_charmaps > 0)
            FT_Set_Charmap(face, face->charmaps[0]);
        Face entry;
        entry.face = face;
        entry.family = face->family_name ? face->family_name : "";
        entry.height = face->available_sizes[0].height;
        entry.width = face->available_sizes[0].width;
        FT_WinFNT_HeaderRec header;
        entry.char_height = entry.height;
        if (FT_Get_WinFNT_Header(face, &header) == 0 && header.internal_leading < entry.height)
            entry.char_height = entry.height - header.internal_leading;
        entry.ascent = static_cast<int>(face->size->metrics.ascender >> 6);
        if (entry.ascent <= 0)
            entry.ascent = entry.height;
        f.faces.push_back(std::move(entry));
        any = true;
    }
    return any;
}

int register_in(const std::filesystem::path& directory, std::string_view pattern) {
    std::vector<std::string> names;
    std::error_code ec;
    const std::string pat(pattern);
    for (const auto& entry : std::filesystem::directory_iterator(directory, ec)) {
        const std::string name = entry.path().filename().string();
        std::error_code type_ec;
        if (entry.is_regular_file(type_ec) && fnmatch(pat.c_str(), name.c_str(), FNM_CASEFOLD) == 0)
            names.push_back(entry.path().string());
    }
    std::sort(names.begin(), names.end());
    for (const std::string& name : names)
        add_font_file(name);
    return static_cast<int>(fonts().faces.size());
}

const Glyph& glyph_of(Face& face, unsigned char code) {
    Glyph& g = face.glyphs[code];
    if (g.loaded)
        return g;
    g.loaded = true;
    const FT_UInt index = FT_Get_Char_Index(face.face, code);
    if (FT_Load_Glyph(face.face, index, FT_LOAD_RENDER | FT_LOAD_TARGET_MONO) != 0)
        return g;
    const FT_GlyphSlot slot = face.face->glyph;
    const FT_Bitmap& bm = slot->bitmap;
    g.left = slot->bitmap_left;
    g.top = slot->bitmap_top;
    g.width = static_cast<int>(bm.width);
    g.rows = static_cast<int>(bm.rows);
    g.advance = static_cast<int>(slot->advance.x >> 6);
    g.bits.assign(static_cast<std::size_t>(g.width) * g.rows, 0);
    for (int r = 0; r < g.rows; ++r) {
        const unsigned char* row = bm.buffer + static_cast<std::ptrdiff_t>(r) * bm.pitch;
        for (int c = 0; c < g.width; ++c) {
            const bool on = bm.pixel_mode == FT_PIXEL_MODE_MONO ? (row[c >> 3] >> (7 - (c & 7))) & 1
                                                                : row[c] >= 128;
            g.bits[static_cast<std::size_t>(r) * g.width + c] = on ? 1 : 0;
        }
    }
    return g;
}

// Parses a whole number after position i; nullopt when none.
std::optional<int> read_number(std::string_view s, std::size_t& i) {
    long value = 0;
    std::size_t start = i;
    while (i < s.size() && std::isdigit(static_cast<unsigned char>(s[i]))) {
        value = std::min(value * 10 + (s[i] - '0'), static_cast<long>(INT_MAX));
        ++i;
    }
    if (i == start)
        return std::nullopt;
    return static_cast<int>(value);
}

} // namespace

void release_fonts() {
    Fonts& f = fonts();
    for (Face& face : f.faces)
        FT_Done_Face(face.face);
    f.faces.clear();
    f.current = -1;
}

int register_font_files(std::string_view pattern, const std::string& program_directory) {
    Fonts& f = fonts();
    release_fonts();
    if (!f.library && FT_Init_FreeType(&f.library) != 0) {
        f.library = nullptr;
        return -1;
    }
    // The current directory, the program's own, then where an install puts the font.
    if (register_in(".", pattern) == 0 && !program_directory.empty() &&
        register_in(program_directory, pattern) == 0)
        register_in(std::filesystem::path(program_directory) / ".." / "share" / "ziv", pattern);
    return f.faces.empty() ? -1 : static_cast<int>(f.faces.size());
}

namespace {

// The closest lines of text in the pictures: the rows of the surface table, 0.06 of the
// data panel, which spans the screen's rows below 241/351 of its height.
double table_row_spacing(int rows) {
    const int bottom = rows - 1;
    const int top = static_cast<int>(bottom * static_cast<double>(0.6866097f));
    return 0.06 * (bottom - top);
}

// The face the request names: by its number, exactly by its size, or, for a best fit, the
// face nearest its size (preferring its typeface); -1 when none.
int requested_face(const Request& q) {
    const Fonts& f = fonts();
    if (q.number) {
        const int n = *q.number - 1;
        return n < 0 || n >= static_cast<int>(f.faces.size()) ? -1 : n;
    }
    long best_cost = -1;
    int best = -1;
    for (int pass = 0; pass < 2 && best < 0; ++pass) {
        for (int k = 0; k < static_cast<int>(f.faces.size()); ++k) {
            const Face& face = f.faces[k];
            const bool same_family = q.typeface.empty() || lower(face.family) == q.typeface;
            if (pass == 0 && !same_family)
                continue;
            long cost = pass; // another family only when none of the wanted one is there
            if (q.height)
                cost += std::labs(static_cast<long>(face.height) - *q.height);
            if (q.width)
                cost += std::labs(static_cast<long>(face.width) - *q.width);
            if (!q.best_fit && (cost != 0))
                continue;
            if (best < 0 || cost < best_cost) {
                best = k;
                best_cost = cost;
            }
        }
        if (!q.best_fit)
            break;
    }
    return best;
}

// A best fit for the screen at hand: of the typeface of the face that the request fits, the
// face whose character height keeps the share of the screen that that face has on the
// layout's rows (for the 8-pixel face 12.8 pixels on 768 rows, 16 on 960), but never one
// whose cell is taller than the surface table's rows are apart. Ties go to the smaller face.
int fit_to_screen(int requested, int rows) {
    const Fonts& f = fonts();
    const Face& base = f.faces[requested];
    const double wanted = static_cast<double>(base.char_height) * rows / layout_rows;
    const double spacing = table_row_spacing(rows);
    int best = -1, smallest = -1;
    for (int k = 0; k < static_cast<int>(f.faces.size()); ++k) {
        const Face& face = f.faces[k];
        if (lower(face.family) != lower(base.family))
            continue;
        if (smallest < 0 || face.height < f.faces[smallest].height)
            smallest = k;
        if (face.height > spacing)
            continue;
        const auto off = [&](const Face& g) { return std::fabs(g.char_height - wanted); };
        if (best < 0 || off(face) < off(f.faces[best]) ||
            (off(face) == off(f.faces[best]) && face.height < f.faces[best].height))
            best = k;
    }
    return best >= 0 ? best : smallest;
}

int resolve(const Request& q) {
    Fonts& f = fonts();
    int k = requested_face(q);
    if (k >= 0 && q.best_fit && !q.number)
        k = fit_to_screen(k, f.rows);
    if (k >= 0)
        f.current = k;
    return k;
}

} // namespace

int select_font(std::string_view options) {
    Request q;
    for (std::size_t i = 0; i < options.size();) {
        const char c = static_cast<char>(std::tolower(static_cast<unsigned char>(options[i])));
        ++i;
        if (c == 't' && i < options.size() && options[i] == '\'') {
            const std::size_t end = options.find('\'', i + 1);
            const std::size_t stop = end == std::string_view::npos ? options.size() : end;
            q.typeface = lower(options.substr(i + 1, stop - i - 1));
            i = end == std::string_view::npos ? options.size() : end + 1;
        } else if (c == 'h') {
            q.height = read_number(options, i);
        } else if (c == 'w') {
            q.width = read_number(options, i);
        } else if (c == 'n') {
            q.number = read_number(options, i);
        } else if (c == 'b') {
            q.best_fit = true;
        }
        // Other letters (fixed or proportional, raster or vector) ask nothing of raster fonts.
    }
    fonts().request = q;
    return resolve(q);
}

void fit_font_to_screen(int rows) {
    Fonts& f = fonts();
    f.rows = rows > 0 ? rows : layout_rows;
    if (f.request)
        resolve(*f.request);
}

int font_height() {
    const Fonts& f = fonts();
    return f.current >= 0 && f.current < static_cast<int>(f.faces.size())
               ? f.faces[f.current].height
               : 0;
}

int draw_text(std::string_view text, int x, int y, int color) {
    Fonts& f = fonts();
    if (f.current < 0 || f.current >= static_cast<int>(f.faces.size()))
        return 0;
    Face& face = f.faces[f.current];
    const int baseline = y + face.ascent;
    long pen = x;
    for (const char ch : text) {
        const Glyph& g = glyph_of(face, static_cast<unsigned char>(ch));
        const long gx = pen + g.left;
        const long gy = baseline - g.top;
        for (int r = 0; r < g.rows; ++r)
            for (int c = 0; c < g.width; ++c)
                if (g.bits[static_cast<std::size_t>(r) * g.width + c] && gx + c > INT_MIN &&
                    gx + c < INT_MAX && gy + r > INT_MIN && gy + r < INT_MAX)
                    put_clipped_pixel(static_cast<int>(gx + c), static_cast<int>(gy + r), color);
        pen += g.advance;
    }
    return static_cast<int>(std::min<long>(pen - x, INT_MAX));
}

} // namespace ziv::screen::detail
