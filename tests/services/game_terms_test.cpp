// The game's words hold one Thai form each, everywhere. The texts are read straight from the
// sources (the string literals of src/, the Thai story files, the web page's two-language lines),
// so a text added anywhere is checked without being registered; the forms come from the term
// table the screens read.
#include "services/game_terms.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "lang_scope.hpp"
#include "render/text/text_boundaries.hpp"

namespace torlune::services {
namespace {

namespace fs = std::filesystem;

const fs::path ROOT = fs::path(TORLUNE_TEST_DATA) / ".." / "..";

struct Text {
    std::string where;  // file:line
    std::string en;     // the English twin; empty when the text stands alone
    std::string th;
};

bool has_thai(std::string_view s) {
    // Thai letters are U+0E00..U+0E7F: E0 B8 xx or E0 B9 xx in UTF-8; the baht sign ฿ (E0 B8 BF)
    // also stands in English texts.
    for (size_t i = 0; i + 2 < s.size(); ++i) {
        const auto a = static_cast<unsigned char>(s[i]), b = static_cast<unsigned char>(s[i + 1]),
                   c = static_cast<unsigned char>(s[i + 2]);
        if (a == 0xE0 && (b == 0xB8 || b == 0xB9) && !(b == 0xB8 && c == 0xBF)) return true;
    }
    return false;
}

std::string read(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

std::string lower(std::string s) {
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    return s;
}

// `word` in `text` with no Latin letter on either side, ignoring case unless the word is all
// capitals (the AUTO button is not every "auto").
bool has_word(std::string_view text, std::string_view word) {
    if (word.empty()) return false;
    const bool capitals = std::none_of(word.begin(), word.end(), [](unsigned char c) { return std::islower(c); });
    const std::string t = capitals ? std::string(text) : lower(std::string(text));
    const std::string w = capitals ? std::string(word) : lower(std::string(word));
    for (size_t at = t.find(w); at != std::string::npos; at = t.find(w, at + 1)) {
        const bool left = at == 0 || !std::isalpha(static_cast<unsigned char>(t[at - 1]));
        const size_t end = at + w.size();
        const bool right = end >= t.size() || !std::isalpha(static_cast<unsigned char>(t[end]));
        if (left && right) return true;
    }
    return false;
}

// "English / ไทย" in one text: the two halves.
void split_two_languages(Text& t) {
    if (!t.en.empty()) return;
    const size_t cut = t.th.rfind(" / ");
    if (cut == std::string::npos || has_thai(t.th.substr(0, cut)) || !has_thai(t.th.substr(cut))) return;
    t.en = t.th.substr(0, cut);
    t.th = t.th.substr(cut + 3);
}

// ---- C++ string literals ----

struct Literal {
    std::string text;
    int line = 0;
    size_t begin = 0, end = 0;  // the source range of the joined literals
};

// Every string literal of a C++ file, adjacent literals joined, comments and characters skipped.
std::vector<Literal> literals(const std::string& src) {
    std::vector<Literal> out;
    int line = 1;
    bool joinable = false;  // only white space since the last literal
    for (size_t i = 0; i < src.size();) {
        const char c = src[i];
        if (c == '\n') ++line;
        if (c == '/' && i + 1 < src.size() && src[i + 1] == '/') {
            while (i < src.size() && src[i] != '\n') ++i;
            continue;
        }
        if (c == '/' && i + 1 < src.size() && src[i + 1] == '*') {
            const size_t close = src.find("*/", i + 2);
            const size_t stop = close == std::string::npos ? src.size() : close + 2;
            line += int(std::count(src.begin() + long(i), src.begin() + long(stop), '\n'));
            i = stop;
            continue;
        }
        if (c == '\'' && !(i > 0 && std::isxdigit(static_cast<unsigned char>(src[i - 1])))) {
            for (++i; i < src.size() && src[i] != '\''; ++i)
                if (src[i] == '\\') ++i;
            ++i;
            joinable = false;
            continue;
        }
        if (c == '"') {
            const size_t start = i;
            const int start_line = line;
            std::string text;
            const bool raw = i > 0 && src[i - 1] == 'R';
            if (raw) {
                const size_t paren = src.find('(', i);
                const std::string close = ")" + src.substr(i + 1, paren - i - 1) + "\"";
                const size_t stop = src.find(close, paren);
                text = src.substr(paren + 1, stop - paren - 1);
                line += int(std::count(text.begin(), text.end(), '\n'));
                i = stop + close.size();
            } else {
                for (++i; i < src.size() && src[i] != '"'; ++i) {
                    if (src[i] == '\\' && i + 1 < src.size()) {
                        const char e = src[++i];
                        text += e == 'n' ? '\n' : e == 't' ? '\t' : e;
                    } else {
                        text += src[i];
                    }
                }
                ++i;
            }
            if (joinable && !out.empty()) {
                out.back().text += text;
                out.back().end = i;
            } else {
                out.push_back({text, start_line, start, i});
            }
            joinable = true;
            continue;
        }
        if (!std::isspace(static_cast<unsigned char>(c))) joinable = false;
        ++i;
    }
    return out;
}

// The Thai literals of a file; one right after an English literal and a comma is its twin.
void cpp_texts(const fs::path& file, const std::string& name, std::vector<Text>& out) {
    const std::string src = read(file);
    const auto lits = literals(src);
    for (size_t k = 0; k < lits.size(); ++k) {
        if (!has_thai(lits[k].text)) continue;
        Text t{name + ":" + std::to_string(lits[k].line), "", lits[k].text};
        if (k > 0 && !has_thai(lits[k - 1].text)) {
            std::string between = src.substr(lits[k - 1].end, lits[k].begin - lits[k - 1].end);
            between.erase(std::remove_if(between.begin(), between.end(), [](unsigned char ch) { return std::isspace(ch); }),
                          between.end());
            if (between == ",") t.en = lits[k - 1].text;
        }
        split_two_languages(t);
        out.push_back(std::move(t));
    }
}

// ---- story files: "speaker | mood | line", the English file line for line ----

std::vector<std::pair<int, std::string>> story_lines(const fs::path& file) {
    std::vector<std::pair<int, std::string>> out;
    std::istringstream in(read(file));
    std::string line;
    for (int n = 1; std::getline(in, line); ++n) {
        if (line.empty() || line[0] == '#' || line[0] == '[') continue;
        const size_t bar = line.rfind('|');
        if (bar != std::string::npos) out.emplace_back(n, line.substr(bar + 1));
    }
    return out;
}

// Files whose Thai literals are not player texts.
const std::set<std::string> NOT_TEXTS = {
    "src/render/text/thai_words.cpp",  // the line breaker's word list
    "src/services/game_terms.cpp",     // the term table itself, with the forms it refuses
};

const std::vector<Text>& game_texts() {
    static const std::vector<Text> texts = [] {
        std::vector<Text> out;
        for (const auto& entry : fs::recursive_directory_iterator(ROOT / "src")) {
            const std::string ext = entry.path().extension().string();
            if (ext != ".cpp" && ext != ".hpp") continue;
            const std::string name = fs::relative(entry.path(), ROOT).generic_string();
            if (!NOT_TEXTS.count(name)) cpp_texts(entry.path(), name, out);
        }
        for (const auto& entry : fs::directory_iterator(ROOT / "assets" / "story")) {
            const std::string file = entry.path().filename().string();
            if (file.ends_with(".en.story") || !file.ends_with(".story")) continue;
            fs::path en_file = entry.path();
            en_file.replace_extension(".en.story");
            const auto th = story_lines(entry.path());
            const auto en = story_lines(en_file);
            for (size_t k = 0; k < th.size(); ++k)
                out.push_back({"assets/story/" + file + ":" + std::to_string(th[k].first),
                               k < en.size() ? en[k].second : "", th[k].second});
        }
        for (const auto& entry : fs::directory_iterator(ROOT / "web")) {
            if (!entry.is_regular_file()) continue;
            std::istringstream in(read(entry.path()));
            std::string line;
            for (int n = 1; std::getline(in, line); ++n) {
                if (!has_thai(line)) continue;
                Text t{"web/" + entry.path().filename().string() + ":" + std::to_string(n), "", line};
                split_two_languages(t);
                out.push_back(std::move(t));
            }
        }
        return out;
    }();
    return texts;
}

std::string shown(const Text& t) { return t.where + "\n    en: " + t.en + "\n    th: " + t.th; }

TEST(GameTerms, NamesFollowTheLanguage) {
    struct Case {
        std::string lang, id, name, many;
    };
    const std::vector<Case> cases = {
        {"en", "enchant_stone", "Divezi", "Divezi"},
        {"th", "enchant_stone", "ดีเวซี", "ดีเวซี"},
        {"en", "awaken_shard", "Awaken Shard", "Awaken Shards"},
        {"th", "awaken_shard", "เศษปลุกพลัง", "เศษปลุกพลัง"},
        {"en", "rubies", "Rubies", "rubies"},
        {"th", "divezi_radiant", "เรเดียนท์ ดีเวซี", "เรเดียนท์ ดีเวซี"},
        // An id the table does not know is shown as itself, in both languages.
        {"en", "moon_dust", "moon_dust", "moon_dust"},
        {"th", "moon_dust", "moon_dust", "moon_dust"},
    };
    for (const Case& c : cases) {
        test::LangScope lang(c.lang);
        EXPECT_EQ(item_name(c.id), c.name) << c.lang << " " << c.id;
        EXPECT_EQ(item_name_many(c.id), c.many) << c.lang << " " << c.id;
    }
    test::LangScope th("th");
    EXPECT_EQ(hero_shard_name("Lumi"), "เศษ Lumi");
    test::LangScope en("en");
    EXPECT_EQ(hero_shard_name("Lumi"), "Lumi Shard");
}

TEST(GameTerms, EveryTermHasOneThaiFormThatItDoesNotRefuse) {
    std::set<std::string_view> ids;
    for (auto terms : {item_terms(), word_terms()})
        for (const GameTerm& term : terms) {
            EXPECT_TRUE(ids.insert(term.id).second) << "two rows for " << term.id;
            EXPECT_TRUE(has_thai(term.th)) << term.id;
            for (std::string_view other : term.not_th) {
                EXPECT_NE(other, term.th) << term.id;
                if (!other.empty()) {
                    EXPECT_EQ(term.th.find(other), std::string_view::npos) << term.id << " refuses part of itself";
                }
            }
        }
}

TEST(GameTexts, TheScanSeesTheTextsOfEveryKind) {
    // A scanner that quietly stopped reading would pass every rule below; a few known texts
    // of each kind must be among what it found, with their twins.
    struct Case {
        std::string file_start, en_part, th_part;
    };
    const std::vector<Case> cases = {
        {"src/screens/items/forge_page.cpp", "Upgrade", "ตีบวก"},                       // a table row
        {"src/screens/social/party_window.cpp", "Applies to stage drops", "มีผลกับของดรอปในด่าน"},  // joined literals
        {"src/backend/oauth_answer.cpp", "Not accepted", "ไม่ยอมรับคำตอบนี้"},               // "English / ไทย"
        {"assets/story/chapter1.story", "", "ทอร์ลูน"},
        {"web/index.html", "Loading", "กำลังโหลด"},
    };
    for (const Case& c : cases) {
        const bool found = std::any_of(game_texts().begin(), game_texts().end(), [&](const Text& t) {
            return t.where.starts_with(c.file_start) && t.en.find(c.en_part) != std::string::npos &&
                   t.th.find(c.th_part) != std::string::npos;
        });
        EXPECT_TRUE(found) << c.file_start << ": " << c.en_part << " / " << c.th_part;
    }
    EXPECT_GT(game_texts().size(), 2000u);
}

TEST(GameTexts, NoThaiTextSpellsATermAnotherWay) {
    std::vector<std::string> wrong;
    for (const Text& t : game_texts()) {
        for (auto terms : {item_terms(), word_terms()})
            for (const GameTerm& term : terms)
                for (std::string_view other : term.not_th)
                    if (!other.empty() && t.th.find(other) != std::string::npos)
                        wrong.push_back(std::string(other) + " -> " + std::string(term.th) + "  at " + shown(t));
    }
    EXPECT_TRUE(wrong.empty()) << wrong.size() << " texts:\n" << [&] {
        std::string all;
        for (const auto& w : wrong) all += w + "\n";
        return all;
    }();
}


TEST(GameTexts, NoThaiTextNamesAnItemInLatinLetters) {
    std::vector<std::string> wrong;
    for (const Text& t : game_texts())
        for (const GameTerm& term : item_terms())
            for (std::string_view name : {term.en, term.en_many})
                if (has_word(t.th, name))
                    wrong.push_back(std::string(name) + "  at " + shown(t));
    EXPECT_TRUE(wrong.empty()) << wrong.size() << " texts:\n" << [&] {
        std::string all;
        for (const auto& w : wrong) all += w + "\n";
        return all;
    }();
}

// Twins whose English word means something else there, each with its reason: the file and the
// start of the English text.
struct LeftOut {
    std::string_view file, en_start;
};
constexpr LeftOut TERM_LEFT_OUT[] = {
    {"src/screens/social/gm_console.cpp", "/"},                   // command syntax, typed in English
    {"src/screens/kit/arena_parts.hpp", "Gold"},                  // the arena's Gold league
    {"src/screens/adventure/stage_team_popup.cpp", "Story guest"},  // a guest hero, not a guest account
};

bool left_out(const Text& t) {
    return std::any_of(std::begin(TERM_LEFT_OUT), std::end(TERM_LEFT_OUT), [&](const LeftOut& l) {
        return t.where.starts_with(std::string(l.file) + ":") && t.en.starts_with(l.en_start);
    });
}

TEST(GameTexts, ATwinNamingATermInEnglishNamesItInThai) {
    std::vector<std::string> wrong;
    for (const Text& t : game_texts()) {
        if (t.en.empty() || left_out(t)) continue;
        for (auto terms : {item_terms(), word_terms()})
            for (const GameTerm& term : terms)
                if ((has_word(t.en, term.en) || has_word(t.en, term.en_many)) && t.th.find(term.th) == std::string::npos)
                    wrong.push_back(std::string(term.en) + " -> " + std::string(term.th) + "  at " + shown(t));
    }
    EXPECT_TRUE(wrong.empty()) << wrong.size() << " texts:\n" << [&] {
        std::string all;
        for (const auto& w : wrong) all += w + "\n";
        return all;
    }();
}

// The line breaker keeps every item's Thai name whole (each word of it, where it has a space), on
// its own and inside a sentence, so no label wraps an item's name in two ("เศษ | ปลุกพลัง").
TEST(GameTerms, TheLineBreakerKeepsEveryThaiItemNameWhole) {
    std::vector<std::string> cut;
    for (const GameTerm& term : item_terms()) {
        std::string_view rest = term.th;
        while (!rest.empty()) {
            const size_t space = rest.find(' ');
            const std::string word(rest.substr(0, space));
            rest = space == std::string_view::npos ? std::string_view() : rest.substr(space + 1);
            for (const std::string& before : {std::string(), std::string("เพื่อรับ")}) {
                const std::string text = before + word + (before.empty() ? "" : "และเศษฮีโร่");
                for (size_t at : render::line_break_offsets(text))
                    if (at > before.size() && at < before.size() + word.size())
                        cut.push_back(text + " at byte " + std::to_string(at - before.size()) + " of " + word);
            }
        }
    }
    EXPECT_TRUE(cut.empty()) << cut.size() << " cuts:\n" << [&] {
        std::string all;
        for (const auto& c : cut) all += c + "\n";
        return all;
    }();
}

// Texts that are the same in both languages by rule: a Thai game shows them in English, so they
// have no Thai twin, and a twin added to one of them is a fault this test names.
struct SameInBoth {
    std::string_view file, en, why;
};
constexpr SameInBoth SAME_IN_BOTH[] = {
    {"src/data/monster_table.cpp", "Cursed Bunny", "monster names and skill names have no Thai pair"},
    {"src/data/monster_table.cpp", "Rift Warden", "monster names and skill names have no Thai pair"},
    {"src/screens/items/items_enchant.cpp", "Divezi", "the enchant dialog's block titles"},
    {"src/screens/items/items_enchant.cpp", "Radiant Divezi", "the enchant dialog's block titles"},
    {"src/screens/modes/world_boss_window.cpp", "Awaken Shard", "the world boss's reward names"},
    {"src/screens/modes/world_boss_window.cpp", "Soul Power", "the world boss's reward names"},
    {"src/screens/battle_view/battle_meter.cpp", "Taken:", "the damage meter's labels"},
};

TEST(GameTexts, TextsTheSameInBothLanguagesStayWithoutAThaiTwin) {
    for (const SameInBoth& same : SAME_IN_BOTH) {
        SCOPED_TRACE(std::string(same.file) + ": " + std::string(same.en) + " (" + std::string(same.why) + ")");
        const std::string src = read(ROOT / same.file);
        const auto lits = literals(src);
        EXPECT_TRUE(std::any_of(lits.begin(), lits.end(), [&](const Literal& l) { return l.text == same.en; }))
            << "the text is no longer there";
        EXPECT_FALSE(std::any_of(game_texts().begin(), game_texts().end(), [&](const Text& t) {
            return t.where.starts_with(std::string(same.file) + ":") && t.en == same.en;
        })) << "it has a Thai twin";
    }
    // The monster catalogue holds no Thai at all.
    EXPECT_FALSE(has_thai(read(ROOT / "src/data/monster_table.cpp")));
}

}  // namespace
}  // namespace torlune::services
