#include "render/text/thai_words.hpp"

#include <algorithm>
#include <array>
#include <cstdint>

namespace torlune::render {
namespace {

// Every word here is cut by ICU's line breaker somewhere in the game's own texts. Words ICU keeps
// whole (ฮีโร่, ด่าน, ปาร์ตี้, อุปกรณ์, ...) are left out: the list only mends. Keep a word out
// when it also spells a run of ordinary words ("มีรา" stands in "ไม่มีรางวัล").
constexpr std::string_view WORDS[] = {
    // Loanwords and the game's own terms, which ICU misreads with their neighbours.
    "กิลด์", "ไอเทม", "เลเวล", "เลเวลอัป", "อัปเกรด", "สเตมินา", "สแตมินา", "สตามิน่า", "สตามินา", "เอนชานต์", "เรเดียนท์",
    "ดันเจี้ยน", "ดันเจียน", "เช็กอิน", "เช็คอิน", "อารีน่า", "มอนสเตอร์", "รูบี้", "คริติคอล", "ดีบัฟ",
    "เรตติ้ง", "สเตตัส", "คูลดาวน์", "ดรอป", "แท็บ", "ป๊อปอัป", "โซเชียล", "ออโต้", "รีสตาร์ต", "อัลฟา",
    "คิวอาร์โค้ด", "โค้ดรางวัล", "แชท", "สมาชิก", "สปิริตพาส", "ฮีลเลอร์", "เลเจนด์", "แพลตตินัม",
    "คอลเลกชัน", "เทิร์น", "สตัน", "บัฟ", "สกิล", "บอท", "ไอดี", "รูน", "มอล", "มอลล์", "ออฟไลน์", "เพชร",
    // The Thai names of the game's items (the term table's), which a line must not cut in two.
    "เศษปลุกพลัง", "เศษวิญญาณ", "เศษฮีโร่", "พลังวิญญาณ", "คริสตัลวิญญาณ", "คริสตัลลบออปชัน", "ถุงทอง", "หีบทอง",
    // Compounds of the game's screens, which ICU splits into their parts.
    "ผู้เล่น", "ผู้ใช้", "ผู้เยี่ยมชม", "หัวหน้า", "รองหัวหน้า", "ความเสียหาย", "การต่อสู้",
    "รหัสผ่าน", "กล่องจดหมาย", "ของขวัญ", "เป้าหมาย", "คำสั่งซื้อ", "ขีดจำกัด", "จำกัด", "ความคืบหน้า",
    "ร้านค้า", "หน้าจอ", "รายละเอียด", "รายชื่อ", "ตั้งค่า", "ข้อเสนอ", "ปิดปรับปรุง", "หมดอายุ",
    "เข้าสู่ระบบ", "ออกจากระบบ", "ลงชื่อเข้าใช้", "เชื่อมต่อ", "ซื้อขาย", "วางขาย", "สวมใส่",
    "ประจำวัน", "เติมเงิน", "ปุ่มลัด", "ปลุกพลัง", "เพื่อนร่วมทีม", "ทีมหลัก", "ทีมป้องกัน", "หลอมรวม",
    "ตีบวก", "ตีพลาด", "ตีเหล็ก", "โรงตีเหล็ก", "ค่ารอง", "บอสโลก", "เพดาน", "รอยแยก",
    "ตรวจสอบ", "กรงขัง", "ก้าวแรก",
    // Skills and states.
    "เลือดไหล", "คำสาป", "ต้องสาป", "แช่แข็ง", "ยั่วยุ", "น้ำแข็ง", "ลูกธนู", "กรงเล็บ", "ฝึกซ้อม",
    // Names of the game's places, people and creatures.
    "ทอร์ลูน", "ออร์ลู", "ไอเดน", "ลูมิ", "ไรนา", "ออร์ริน", "ซิลวารา", "วาเรก", "วาเร็ก", "เอลดริน", "ม็อสเบียร์",
    "แอสเทรีย", "โดวีวู", "รูวู", "เนริสซ่า", "มิร่า", "ดรูอิด", "โกเลม", "ไททัน", "ไวเวิร์น", "ทรีแอนต์", "อิกนิส",
    "เรนา", "สเตลล่า", "เวสเปอร์", "สปอร์", "โคลเวอร์", "ดิเวซี", "ดีเวซี",
    "ผู้พิทักษ์", "ผู้เฝ้า", "ผู้คุม",
};

bool leading_vowel(char32_t c) { return c >= 0x0E40 && c <= 0x0E44; }
// Marks written on or under a consonant (vowels, tone marks, the silent-letter mark).
bool mark(char32_t c) { return c == 0x0E31 || (c >= 0x0E34 && c <= 0x0E3A) || (c >= 0x0E47 && c <= 0x0E4E); }
// Vowels and marks that finish the syllable before them.
bool ends_syllable_before(char32_t c) { return mark(c) || c == 0x0E30 || c == 0x0E32 || c == 0x0E33 || c == 0x0E45; }
constexpr char32_t THANTHAKHAT = 0x0E4C;  // the silent-letter mark

bool on_syllable_edges(std::string_view text, size_t begin, size_t end) {
    if (begin >= 3 && leading_vowel(thai_at(text, begin - 3))) return false;
    const char32_t next = thai_at(text, end);
    if (!next) return true;
    if (ends_syllable_before(next)) return false;
    // A consonant made silent belongs to the syllable before it.
    for (size_t at = end + 3; const char32_t m = thai_at(text, at); at += 3) {
        if (m == THANTHAKHAT) return false;
        if (!mark(m)) break;
    }
    return true;
}

// The words by their first code point, longest first; built once.
struct Index {
    std::array<std::vector<std::string_view>, 0x80> by_first;
    Index() {
        for (std::string_view w : WORDS) {
            const char32_t c = thai_at(w, 0);
            if (!c || !thai_at(w, 3)) continue;  // a word of one letter keeps nothing together
            auto& slot = by_first[c - 0x0E00];
            if (std::find(slot.begin(), slot.end(), w) == slot.end()) slot.push_back(w);
        }
        for (auto& slot : by_first) {
            std::stable_sort(slot.begin(), slot.end(), [](auto a, auto b) { return a.size() > b.size(); });
        }
    }
};

const Index& index() {
    static const Index idx;
    return idx;
}

}  // namespace

std::vector<ThaiWord> find_thai_words(std::string_view text) {
    std::vector<ThaiWord> out;
    const Index* idx = nullptr;
    for (size_t at = 0; at < text.size();) {
        const char32_t c = thai_at(text, at);
        if (!c) {
            ++at;
            continue;
        }
        if (!idx) idx = &index();
        size_t end = 0;
        for (std::string_view w : idx->by_first[c - 0x0E00]) {
            // The first letter matches; the last byte of the second tells most words apart at once.
            if (w.size() > text.size() - at || w[5] != text[at + 5]) continue;
            if (text.compare(at, w.size(), w) == 0 && on_syllable_edges(text, at, at + w.size())) {
                end = at + w.size();
                break;
            }
        }
        if (end) {
            out.push_back({at, end});
            at = end;
        } else {
            at += 3;
        }
    }
    return out;
}

}  // namespace torlune::render
