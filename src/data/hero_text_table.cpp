// Stories, skill descriptions, passive descriptions and voice lines of the heroes.
// Voice lines are shown in Thai in both languages; the English half is kept beside each line.
#include "data/hero_tables.hpp"

namespace torlune::data::tables {
namespace {

// ---- aiden ----
constexpr std::string_view AIDEN_DESC_TH[] = {
    "ฟันด้วยดาบแห่งแสงใส่ศัตรูหนึ่งตัว สร้างความเสียหาย 100% ของ P.ATK",
    "ตั้งโล่ป้องกัน เพิ่ม P.DEF ของตนเอง 30% เป็นเวลา 2 เทิร์น และคุ้มกันเพื่อนร่วมทีมที่ HP ต่ำที่สุด "
    "รับความเสียหายแทนครึ่งหนึ่งของทุกการโจมตีที่พุ่งใส่เพื่อนคนนั้นเป็นเวลา 2 เทิร์น",
    "พุ่งชาร์จด้วยพลังคำสาบาน สร้างความเสียหาย 220% ของ P.DEF ใส่ศัตรูแถวหน้า (หรือทั้งหมดเมื่อไม่มีแถวหน้า) "
    "จากนั้นมีโอกาส 70% ยั่วยุศัตรูที่รอดชีวิตสูงสุด 2 ตัวเป็นเวลา 1 เทิร์น และลด ATK ของเป้าหมายที่ถูกยั่วยุ 10%",
};
// One entry per skill, in the order of the skill names in DETAILS_TABLE and of the Thai array
// above. Neighbouring literals join into one text, so a missing comma between two skills would
// merge them and still compile, leaving two entries. The ultimate counts from P.DEF, not P.ATK:
// with 200 P.DEF, 220% is 440. The ATK loss hangs on the taunt, so a target that escapes the 70%
// roll keeps its ATK.
constexpr std::string_view AIDEN_DESC_EN[] = {
    "Slashes one enemy with a blade of light for 100% of P.ATK.",
    "Raises a guard: own P.DEF +30% for 2 turns, and protects the ally with the lowest HP, taking half of "
    "every hit on that ally for 2 turns.",
    "Charges with the power of his vow, dealing 220% of P.DEF to the enemy front row (or all enemies when "
    "none stand in front), then has a 70% chance to taunt up to 2 surviving enemies for 1 turn, lowering "
    "their ATK by 10%.",
};
// Each pair holds the English first, then the Thai. A swapped pair would still compile and put the
// English where the Thai is read.
constexpr TextPair AIDEN_TAP[] = {
    {"Ready when you are, commander.", "พร้อมเมื่อท่านพร้อม ท่านผู้บัญชาการ"},
    {"My shield stands before the town.", "โล่ของข้าจะยืนหยัดปกป้องเมืองนี้"},
};
// An array at namespace scope has static storage, so a view of it made in TEXTS stays valid for
// the whole run. A local array would not give that.
constexpr TextPair AIDEN_IDLE[] = {
    {"A quiet day... I should polish my armour.", "วันนี้สงบดีนะ... ขัดเกราะสักหน่อยดีกว่า"},
    {"The vow I made still burns bright.", "คำสาบานของข้ายังคงลุกโชนอยู่เสมอ"},
    {"Stay close. I will keep you safe.", "อยู่ใกล้ ๆ ข้าไว้ ข้าจะปกป้องเจ้าเอง"},
};
// In UTF-8 a Thai character takes three bytes, so the length of such a text is not its number of
// letters, and a cut at an arbitrary byte could split one.
constexpr TextPair AIDEN_HURT[] = {
    {"Is that all you have?", "มีแค่นี้เองหรือ?"},
    {"I will not fall here!", "ข้าจะไม่ล้มลงที่นี่!"},
};

// ---- lumi ----
constexpr std::string_view LUMI_DESC_TH[] = {
    "ยิงลมกระโชกใส่ศัตรูหนึ่งตัว สร้างความเสียหาย 100% ของ M.ATK",
    "ปล่อยคลื่นพายุใส่ศัตรูแถวหน้า (หรือทั้งหมดเมื่อไม่มีแถวหน้า) สร้างความเสียหาย 140% ของ M.ATK "
    "และมีโอกาส 50% ลด SPD ของเป้าหมาย 20% เป็นเวลา 2 เทิร์น",
    "ขับขานบทเพลงแห่งพายุ สร้างความเสียหาย 250% ของ M.ATK ใส่ศัตรูทั้งหมด และเพิ่ม SPD ของเพื่อนร่วมทีมทั้งหมด 25% "
    "เป็นเวลา 2 เทิร์น",
};
// The front row has a fallback: with nobody in front, the gale reaches all enemies. The slow is
// rolled at 50% for each target, while the ultimate's SPD gain has no roll. An enemy with 120 SPD
// drops to 96, and an ally with 120 rises to 150.
constexpr std::string_view LUMI_DESC_EN[] = {
    "Fires a gust of wind at one enemy for 100% of M.ATK.",
    "Sends a gale wave through the enemy front row (or all enemies when none stand in front) for 140% of "
    "M.ATK, with a 50% chance to lower each target's SPD by 20% for 2 turns.",
    "Sings the song of the tempest, dealing 250% of M.ATK to every enemy; every ally gains SPD +25% for "
    "2 turns.",
};
// The laugh is written ฮิฮิ for "Hehe", the same spelling as in stella's win line. Keep one
// spelling for both.
constexpr TextPair LUMI_TAP[] = {
    {"Hehe, did you feel the breeze?", "ฮิฮิ รู้สึกถึงสายลมไหม?"},
    {"Let's fly somewhere fun!", "ไปเที่ยวที่สนุก ๆ กันเถอะ!"},
};
// The last English line needs an "I", but the Thai leaves the subject out, as Thai does when it is
// plain who speaks. The halves match in sense, not word for word.
constexpr TextPair LUMI_IDLE[] = {
    {"The wind is whispering a new song.", "สายลมกำลังกระซิบบทเพลงใหม่"},
    {"Clouds look like cakes today...", "วันนี้ก้อนเมฆหน้าตาเหมือนขนมเค้กเลย..."},
    {"I could float here all day.", "ลอยอยู่ตรงนี้ทั้งวันก็ยังได้"},
};
// Lumi calls herself ฉัน, where aiden says ข้า, an old-fashioned word. English "I" hides the
// difference, so check a hero's other lines for the right word before adding one.
constexpr TextPair LUMI_HURT[] = {
    {"Ow! That stings!", "โอ๊ย! เจ็บนะ!"},
    {"The wind won't let me fall!", "สายลมจะไม่ปล่อยให้ฉันล้ม!"},
};

// ---- raina ----
constexpr std::string_view RAINA_DESC_TH[] = {
    "ปาฟองน้ำใส่ศัตรูหนึ่งตัว สร้างความเสียหาย 100% ของ M.ATK แล้วฟื้นฟู HP ให้เพื่อนร่วมทีมที่ HP ต่ำที่สุด "
    "12% ของ M.ATK",
    "ฟื้นฟู HP ให้เพื่อนร่วมทีมที่ HP ต่ำที่สุด 75% ของ M.ATK และล้างดีบัฟ 1 อย่าง",
    "มอบพรแห่งสายน้ำ ฟื้นฟู HP ให้เพื่อนร่วมทีมทั้งหมด 130% ของ M.ATK และให้สถานะฟื้นฟูต่อเนื่อง "
    "6% ของ HP สูงสุดทุกเทิร์นเป็นเวลา 2 เทิร์น",
};
// Damage and direct heals count from her M.ATK, but the regeneration counts from max HP. With 200
// M.ATK the three heals are 24, 150 and 260; 6% of 1000 max HP is 60 a turn, 120 over both turns.
// The 10% from her passive is told separately in her TEXTS row and is not part of these
// percentages.
constexpr std::string_view RAINA_DESC_EN[] = {
    "Throws a bubble at one enemy for 100% of M.ATK, then heals the ally with the lowest HP for 12% of "
    "M.ATK.",
    "Heals the ally with the lowest HP for 75% of M.ATK and cleanses one debuff.",
    "Blesses the team with water: every ally heals 130% of M.ATK and regenerates 6% of max HP each turn "
    "for 2 turns.",
};
// The Thai of the second line advises drinking plenty of water, where the English says "some".
constexpr TextPair RAINA_TAP[] = {
    {"Need a little healing?", "อยากให้ช่วยรักษาหน่อยไหม?"},
    {"Drink some water, okay?", "ดื่มน้ำเยอะ ๆ นะ"},
};
// The tide is the sea's water here, น้ำทะเล, while her story in TEXTS uses กระแสน้ำ. A search for
// one Thai word will not find both.
constexpr TextPair RAINA_IDLE[] = {
    {"The tide is calm today.", "วันนี้น้ำทะเลสงบดีจัง"},
    {"I hope everyone is resting well.", "หวังว่าทุกคนจะได้พักผ่อนกันเต็มที่นะ"},
    {"Listen... can you hear the rain?", "ฟังสิ... ได้ยินเสียงฝนไหม?"},
};
// The second line calls on the water with สายน้ำเอ๋ย, the form used to address a thing as if it
// could hear. Her ultimate line in TEXTS opens with the same words, so change them together.
constexpr TextPair RAINA_HURT[] = {
    {"I'm fine... keep going!", "ฉันไม่เป็นไร... ลุยต่อเลย!"},
    {"Water, protect me!", "สายน้ำเอ๋ย ปกป้องฉันที!"},
};

// ---- vesper ----
constexpr std::string_view VESPER_DESC_TH[] = {
    "แทงด้วยหนามโลหิตใส่ศัตรูหนึ่งตัว สร้างความเสียหาย 105% ของ P.ATK และมีโอกาส 35% ทำให้เลือดไหล 4 เทิร์น",
    "ฟันกุหลาบสีชาดใส่ศัตรูหนึ่งตัว สร้างความเสียหาย 150% ของ P.ATK และมีโอกาส 70% ทำให้เลือดไหล 4 เทิร์น "
    "หากเป้าหมายเลือดไหลอยู่แล้ว จะพยายามทำให้เลือดไหลเพิ่มอีกครั้งด้วยโอกาส 70%",
    "บทเพลงส่งวิญญาณกุหลาบโลหิต สร้างความเสียหาย 180% ของ P.ATK ใส่ศัตรูทั้งหมด (250% ต่อศัตรูที่เลือดไหลอยู่) "
    "และมีโอกาส 70% ทำให้เลือดไหล 4 เทิร์น",
};
// The second Bleed try asks whether the target was bleeding before the hit, so a Bleed just caused
// by the first try does not earn it. For such a target the chance of at least one new Bleed is 1 -
// 0.3 x 0.3 = 91%. The ultimate picks its percentage per enemy: with 200 P.ATK that is 360, or 500
// for one that bleeds.
constexpr std::string_view VESPER_DESC_EN[] = {
    "Pierces one enemy with a blood thorn for 105% of P.ATK, with a 35% chance to inflict Bleed for 4 "
    "turns.",
    "Cuts one enemy with a crimson bloom for 150% of P.ATK, with a 70% chance to inflict Bleed for 4 "
    "turns; a target that was already bleeding gets a second 70% Bleed try.",
    "A requiem of blood roses: 180% of P.ATK to every enemy (250% to bleeding enemies), each with a 70% "
    "chance to inflict Bleed for 4 turns.",
};
// Thorns and roses are also in her skill names in DETAILS_TABLE and in her ultimate line. If the
// skills are renamed, check these lines too.
constexpr TextPair VESPER_TAP[] = {
    {"Careful, darling. Roses have thorns.", "ระวังหน่อยนะที่รัก กุหลาบมีหนามเสมอ"},
    {"You want a dance? Then keep up.", "อยากเต้นรำด้วยกันหรือ? ก็ตามให้ทันสิ"},
};
// Three lines here and one for sylvara: arrays of the same kind differ in length, so whoever picks
// a line must take the count from the array, not from a fixed number.
constexpr TextPair VESPER_IDLE[] = {
    {"Red suits this town, don't you think?", "สีแดงเข้ากับเมืองนี้ดีนะ ว่าไหม?"},
    {"Boredom is the sharpest blade.", "ความเบื่อคือคมดาบที่คมที่สุด"},
    {"I smell a fight coming.", "ฉันได้กลิ่นการต่อสู้ลอยมาแล้ว"},
};
// She calls an enemy เจ้า but herself ฉัน, a mix of an old-fashioned and an everyday word that
// nerissa's hurt lines share. Keep both words in new lines.
constexpr TextPair VESPER_HURT[] = {
    {"You'll pay for that in blood.", "เจ้าต้องชดใช้ด้วยเลือด"},
    {"A scratch. Nothing more.", "แค่รอยข่วนเท่านั้นแหละ"},
};

// ---- sylvara ----
constexpr std::string_view SYLVARA_DESC_TH[] = {
    "ยิงลูกธนูมรกตใส่ศัตรูหนึ่งตัว สร้างความเสียหาย 100% ของ P.ATK และมีโอกาส 40% ติดเครื่องหมาย ลด DEF 15% "
    "เป็นเวลา 2 เทิร์น",
    "ยิงกับดักรอยแยกใส่ศัตรูหนึ่งตัว สร้างความเสียหาย 175% ของ P.ATK และมีโอกาส 70% ลด SPD 25% เป็นเวลา 2 เทิร์น",
    "ระดมยิงธนูแผ่นดินไหวมรกตใส่ศัตรูทั้งหมด สร้างความเสียหาย 210% ของ P.ATK และมีโอกาส 60% ลด DEF 20% "
    "เป็นเวลา 2 เทิร์น",
};
// Two skills lower DEF, by different amounts: 80 DEF becomes 68 under the arrow's mark and 64
// under the volley. The text does not say what both do together, so a reworded line should not
// promise a sum. All three skills count from P.ATK, in keeping with the false magic value in her
// DETAILS_TABLE row.
constexpr std::string_view SYLVARA_DESC_EN[] = {
    "Shoots an emerald arrow at one enemy for 100% of P.ATK, with a 40% chance to mark it: DEF -15% for "
    "2 turns.",
    "Shoots a faultline snare at one enemy for 175% of P.ATK, with a 70% chance to lower its SPD by 25% "
    "for 2 turns.",
    "Looses an emerald quake volley on every enemy for 210% of P.ATK, each with a 60% chance of DEF -20% "
    "for 2 turns.",
};
// With a single line, a random pick gives index 0 each time, and a rule against repeating the last
// line would find nothing else to choose.
constexpr TextPair SYLVARA_TAP[] = {
    {"Shh. You'll scare the birds.", "ชู่ว์ เดี๋ยวนกก็ตกใจบินหนีหมดหรอก"},
};
// No size is written and the list ends in a comma, so a line can be added below this one and the
// array's length follows by itself.
constexpr TextPair SYLVARA_IDLE[] = {
    {"The forest remembers every step.", "ป่าจดจำทุกย่างก้าวเสมอ"},
};
// "Tch" is ชิ in Thai, as in vesper's lose line, and she calls herself ข้า, as she does in her
// greeting.
constexpr TextPair SYLVARA_HURT[] = {
    {"Tch... I'm still standing.", "ชิ... ข้ายังยืนอยู่"},
};

// ---- orrin ----
constexpr std::string_view ORRIN_DESC_TH[] = {
    "กวาดอาวุธใส่ศัตรูหนึ่งตัว สร้างความเสียหาย 100% ของ M.ATK",
    "เหวี่ยงโซ่พันธนาการใส่ศัตรูหนึ่งตัว สร้างความเสียหาย 110% ของ M.ATK และมีโอกาส 60% ทำให้สตัน 1 เทิร์น",
    "ประทับตราผู้พิทักษ์ สร้างความเสียหาย 190% ของ M.ATK ใส่ศัตรูทั้งหมด และมีโอกาส 60% ทำให้ใบ้ 2 เทิร์น",
};
// Stun holds one enemy for 1 turn; Silence can reach all of them for 2. Each enemy has its own 60%
// roll, so against three the chance to silence at least one is 1 - 0.4 x 0.4 x 0.4 = 93.6%. The
// skills count from M.ATK although he is not ranged: he is the one hero who is magic in
// DETAILS_TABLE and not ranged in HERO_ROWS.
constexpr std::string_view ORRIN_DESC_EN[] = {
    "Sweeps one enemy for 100% of M.ATK.",
    "Binds one enemy with a chain for 110% of M.ATK, with a 60% chance to Stun it for 1 turn.",
    "Lays the guardian's seal on every enemy for 190% of M.ATK, each with a 60% chance to Silence for 2 "
    "turns.",
};
// The English sets "Always." apart as its own sentence, while the Thai folds it into the first as
// เสมอ. The halves need not share their punctuation.
constexpr TextPair ORRIN_TAP[] = {
    {"State your business.", "มีธุระอะไรก็ว่ามา"},
    {"I keep watch. Always.", "ข้าเฝ้าระวังอยู่เสมอ"},
};
// The rift and the chains come from his story in TEXTS, where the chains once sealed the gate. A
// change to the story has to be carried into these lines.
constexpr TextPair ORRIN_IDLE[] = {
    {"The rift is quiet... for now.", "รอยแยกเงียบสงบ... ในตอนนี้"},
    {"Chains hold what must not wake.", "โซ่ตรวนพันธนาการสิ่งที่ไม่ควรตื่นขึ้น"},
};
// The second line speaks to an enemy and says เจ้า; his greeting in TEXTS says ท่าน, the
// respectful word. The English "you" does not show which one is meant.
constexpr TextPair ORRIN_HURT[] = {
    {"Pain is only a warning.", "ความเจ็บปวดเป็นเพียงคำเตือน"},
    {"You will not pass.", "เจ้าจะผ่านไปไม่ได้"},
};

// ---- stella ----
constexpr std::string_view STELLA_DESC_TH[] = {
    "ยิงลำแสงดวงดาวใส่ศัตรูหนึ่งตัว สร้างความเสียหาย 100% ของ M.ATK",
    "ทลายกลุ่มดาวใส่ศัตรูหนึ่งตัว สร้างความเสียหาย 170% ของ M.ATK แล้วเชื่อมโยงไปยังศัตรูอื่นอีกสูงสุด 2 ตัว "
    "สร้างความเสียหายตัวละ 85% ของ M.ATK",
    "เรียกฝนดาวตก 5 ระลอกใส่ศัตรูทั้งหมด แต่ละระลอกสร้างความเสียหาย 44% ของ M.ATK (รวม 220%) "
    "และมีโอกาส 8% ทำให้สตัน 1 เทิร์นในแต่ละครั้ง",
};
// The special adds up to 170% + 2 x 85% = 340% when both links find an enemy. The total in the
// ultimate is 5 x 44% = 220%, so a change to the number of volleys or to their strength must
// change it as well. The 8% is rolled per volley: an enemy hit by all five is stunned at least
// once with a chance of 1 - 0.92 to the fifth power, about 34%.
constexpr std::string_view STELLA_DESC_EN[] = {
    "Fires a starry bolt at one enemy for 100% of M.ATK.",
    "Breaks a constellation over one enemy for 170% of M.ATK, then links up to 2 other enemies for 85% of "
    "M.ATK each.",
    "Calls 5 volleys of falling stars on every enemy, 44% of M.ATK each (220% in all), each with an 8% "
    "chance to Stun for 1 turn.",
};
// The Thai asks about a wish made กับฉัน, "with me", which is how Thai puts a wish made to
// someone. A literal "on me" would read wrongly.
constexpr TextPair STELLA_TAP[] = {
    {"Did you make a wish on me?", "ขอพรกับฉันหรือเปล่า?"},
};
// An array cannot take its size from an empty list, so at least one line has to stay here. A hero
// without idle lines would need something other than an empty pair of braces.
constexpr TextPair STELLA_IDLE[] = {
    {"I'll count the stars until night falls.", "จะนับดาวรอจนกว่าฟ้าจะมืด"},
    {"Every star has a story to tell.", "ดาวทุกดวงล้วนมีเรื่องราวของตัวเอง"},
};
// Cries are translated by what a Thai speaker would shout, not by their sound: "Kyaa" becomes
// กรี๊ด, as mira's "Eek" becomes ว้าย and lumi's "Ow" becomes โอ๊ย.
constexpr TextPair STELLA_HURT[] = {
    {"My light won't fade!", "แสงของฉันจะไม่มีวันดับ!"},
    {"Kyaa! Not fair!", "กรี๊ด! ไม่ยุติธรรมเลย!"},
};

// ---- varek ----
constexpr std::string_view VAREK_DESC_TH[] = {
    "เหวี่ยงขวานท่อนซุงใส่ศัตรูหนึ่งตัว สร้างความเสียหาย 100% ของ P.ATK",
    "ผ่ารากใส่ศัตรูหนึ่งตัว สร้างความเสียหาย 165% ของ P.ATK หรือ 215% เมื่อเป้าหมายมี HP ต่ำกว่าครึ่ง",
    "โทสะแห่งแก่นไม้ สร้างความเสียหาย 150% ของ P.ATK ใส่ศัตรูทั้งหมด แล้วเพิ่ม ATK ของตนเอง 20% เป็นเวลา 2 เทิร์น",
};
// The special depends on the target's HP: with 200 P.ATK it is 330, or 430 below half. A target at
// exactly half is not below it and takes 330. In the ultimate the word "then" matters: his ATK
// rises after the damage, so the gain does not count for the hit that brings it.
constexpr std::string_view VAREK_DESC_EN[] = {
    "Swings his timber axe at one enemy for 100% of P.ATK.",
    "Splits one enemy for 165% of P.ATK, or 215% when the target is below half HP.",
    "Heartwood fury: 150% of P.ATK to every enemy, then his own ATK +20% for 2 turns.",
};
constexpr TextPair VAREK_TAP[] = {
    {"Need wood chopped? I'm your man.", "อยากให้ผ่าฟืนหรือ? เรื่องนี้ต้องข้า"},
    {"Ha! Good to see you.", "ฮ่า! ดีใจที่ได้เจอเจ้า"},
};
// The hundred oaks are a figure of speech: the Thai นับร้อยต้น means trees counted by the hundred,
// so neither half states an exact number.
constexpr TextPair VAREK_IDLE[] = {
    {"This axe has felled a hundred oaks.", "ขวานเล่มนี้โค่นต้นโอ๊กมาแล้วนับร้อยต้น"},
    {"A good meal and a good fight. That's life.", "กินอิ่มแล้วได้สู้สนุก ๆ นั่นแหละชีวิต"},
};
// His "Ha!" is written ฮ่า here, in the second tap line and in his win line. Keep the spelling the
// same in all three.
constexpr TextPair VAREK_HURT[] = {
    {"Ha! Barely felt it!", "ฮ่า! แทบไม่รู้สึกเลย!"},
    {"Now you've made me angry!", "ทีนี้ข้าโกรธแล้วนะ!"},
};

// ---- mira ----
constexpr std::string_view MIRA_DESC_TH[] = {
    "ยิงเมล็ดพันธุ์ใส่ศัตรูหนึ่งตัว สร้างความเสียหาย 90% ของ M.ATK และมอบโล่ 30% ของ M.ATK "
    "ให้เพื่อนร่วมทีมที่ HP ต่ำที่สุดเป็นเวลา 2 เทิร์น",
    "มอบโล่เปลือกไม้ 80% ของ M.ATK ให้เพื่อนร่วมทีมทั้งหมดเป็นเวลา 3 เทิร์น",
    "รากใจเบ่งบาน สร้างความเสียหาย 90% ของ M.ATK ใส่ศัตรูทั้งหมด แล้วเพิ่ม DEF 30% และ ATK 20% "
    "ให้เพื่อนร่วมทีมทั้งหมดเป็นเวลา 2 เทิร์น",
};
// The shields count from her M.ATK, not from the HP of the ally who gets them. With 200 M.ATK the
// first skill gives 60 and the second 160 to each ally; by the passive in her TEXTS row, an ally
// in her row gets 72 and 192. In the ultimate the DEF and ATK gains follow the damage, so they do
// not strengthen that hit.
constexpr std::string_view MIRA_DESC_EN[] = {
    "Shoots a seed at one enemy for 90% of M.ATK and shields the ally with the lowest HP for 30% of "
    "M.ATK for 2 turns.",
    "Shields every ally with bark for 80% of M.ATK for 3 turns.",
    "Heartroot bloom: 90% of M.ATK to every enemy, then every ally gains DEF +30% and ATK +20% for 2 "
    "turns.",
};
// Her greeting in TEXTS stammers in both languages, "I-I'm" and ฉ-ฉัน. The Thai repeats the first
// consonant, which is the pattern to follow for another shy line.
constexpr TextPair MIRA_TAP[] = {
    {"Oh! Want to see my sprouts?", "อ๊ะ! อยากดูต้นกล้าของฉันไหม?"},
};
// The English speaks to "little ones", the Thai to one small plant. Thai nouns have no plural
// form, so a number is lost unless a word for it is added.
constexpr TextPair MIRA_IDLE[] = {
    {"Grow, little ones, grow!", "โตไว ๆ นะเจ้าต้นน้อย!"},
    {"The soil feels happy today.", "วันนี้ดินดูมีความสุขจัง"},
};
// Both lines say ฉัน for herself, and the owner follows the thing owned in Thai, so "My leaves"
// ends with the pronoun.
constexpr TextPair MIRA_HURT[] = {
    {"Eek! My leaves!", "ว้าย! ใบไม้ของฉัน!"},
    {"Roots, hold me up!", "รากไม้ ช่วยพยุงฉันที!"},
};

// ---- eldrin ----
constexpr std::string_view ELDRIN_DESC_TH[] = {
    "ทุบด้วยเปลือกไม้ใส่ศัตรูหนึ่งตัว สร้างความเสียหาย 100% ของ P.ATK",
    "หยั่งรากตั้งมั่น มีโอกาส 70% ยั่วยุศัตรูทั้งหมดเป็นเวลา 1 เทิร์น และเพิ่ม DEF ของตนเอง 40% เป็นเวลา 2 เทิร์น",
    "หัวใจแห่งพงไพร สร้างความเสียหาย 90% ของ P.ATK ใส่ศัตรูทั้งหมด มีโอกาส 70% ลด SPD 15% เป็นเวลา 2 เทิร์น "
    "และลดความเสียหายที่เพื่อนร่วมทีมทั้งหมดได้รับ 20% เป็นเวลา 2 เทิร์น",
};
// The 70% belongs to the taunt alone; the DEF gain has no roll and lasts a turn longer than the
// taunt, so on its second turn he is sturdier without holding the enemies. In the ultimate the
// same 70% covers only the slow. The protection of the allies is certain: a hit of 100 becomes 80.
constexpr std::string_view ELDRIN_DESC_EN[] = {
    "Bashes one enemy with bark for 100% of P.ATK.",
    "Takes a rooted stance: a 70% chance to taunt every enemy for 1 turn, and his own DEF +40% for 2 "
    "turns.",
    "Heart of the forest: 90% of P.ATK to every enemy with a 70% chance of SPD -15% for 2 turns, and every "
    "ally takes 20% less damage for 2 turns.",
};
// The Thai says เจ้าหนุ่ม, "young man", so it is narrower than "young one". Choose another word if
// the line should suit any listener.
constexpr TextPair ELDRIN_TAP[] = {
    {"Patience, young one.", "ใจเย็น ๆ เถิดเจ้าหนุ่ม"},
};
// A thousand winters is a round figure, นับพัน in Thai. His story in TEXTS speaks of a century of
// sleep; the two do not clash, but check one when changing the other.
constexpr TextPair ELDRIN_IDLE[] = {
    {"I have stood here for a thousand winters.", "ข้ายืนอยู่ตรงนี้มาแล้วนับพันฤดูหนาว"},
    {"Listen to the roots. They know.", "ฟังเสียงรากไม้สิ พวกมันรู้ทุกสิ่ง"},
};
// His word for the forest is พงไพร, here and in his ultimate and win lines, while sylvara's lines
// use ป่า or ผืนป่า. Keeping them apart keeps the two voices apart.
constexpr TextPair ELDRIN_HURT[] = {
    {"Old bark is thick bark.", "เปลือกไม้เก่าย่อมหนาเสมอ"},
    {"The forest endures.", "พงไพรย่อมยืนหยัด"},
};

// ---- nerissa ----
constexpr std::string_view NERISSA_DESC_TH[] = {
    "ยิงเข็มน้ำแข็งใส่ศัตรูหนึ่งตัว สร้างความเสียหาย 100% ของ M.ATK และมีโอกาส 15% ลด SPD 10% เป็นเวลา 2 เทิร์น",
    "ส่งกระแสน้ำเยือกแข็งใส่ศัตรูหนึ่งตัว สร้างความเสียหาย 130% ของ M.ATK และมีโอกาส 50% แช่แข็ง 2 เทิร์น",
    "ธารน้ำแข็งถล่ม สร้างความเสียหาย 120% ของ M.ATK ใส่ศัตรูทั้งหมด และมีโอกาส 35% แช่แข็ง 2 เทิร์น",
};
// The chance to freeze falls as the reach grows: 50% on one enemy, 35% on each of them all.
// Against three enemies the ultimate freezes 3 x 0.35 = 1.05 on average. The needle's slow is weak
// and rare by comparison: 15% of the time, 120 SPD becomes 108 for 2 turns.
constexpr std::string_view NERISSA_DESC_EN[] = {
    "Fires a frost needle at one enemy for 100% of M.ATK, with a 15% chance to lower its SPD by 10% for 2 "
    "turns.",
    "Chills one enemy with the tide for 130% of M.ATK, with a 50% chance to Freeze it for 2 turns.",
    "Drops a glacier on every enemy for 120% of M.ATK, each with a 35% chance to Freeze for 2 turns.",
};
// "Mostly." is a sentence of its own in English and trails after dots in the Thai. The pause
// carries the joke, so keep one in both halves.
constexpr TextPair NERISSA_TAP[] = {
    {"Cold hands, warm heart. Mostly.", "มือเย็นแต่ใจอุ่นนะ... ส่วนใหญ่น่ะ"},
};
constexpr TextPair NERISSA_IDLE[] = {
    {"Snow is falling somewhere far away.", "ที่ไหนสักแห่งไกล ๆ หิมะกำลังโปรยปราย"},
    {"Silence is my favourite sound.", "ความเงียบคือเสียงที่ฉันชอบที่สุด"},
};
// The Thai of the first line is harsher than the English: it tells the enemy they will freeze to
// death. Since the Thai half is the one shown, judge the tone by that.
constexpr TextPair NERISSA_HURT[] = {
    {"You'll freeze for that.", "เจ้าจะต้องแข็งตายเพราะสิ่งนี้"},
    {"Hmph. Cold doesn't bother me.", "หึ ความหนาวทำอะไรฉันไม่ได้หรอก"},
};

// The preprocessor splits arguments at each comma that is not inside round brackets, and braces do
// not protect one. A TextPair{...} passed to VOICE therefore needs its own pair of round brackets,
// or its two texts would count as two arguments. The values are handed on by position: tap, idle
// and hurt are arrays of the same element type, so check their order by eye.
#define VOICE(obtained, ultimate, win, lose, tap, idle, hurt) \
  HeroVoice { obtained, ultimate, win, lose, tap, idle, hurt }

// The fields are filled by position. The Thai descriptions come before the English ones, the
// reverse of the order inside a TextPair; both are spans of the same type, so swapping them
// compiles and exchanges the languages. In the long texts neighbouring literals are joined as they
// stand, so the space at the end of a piece is what separates the words. The passive is worded in
// full here and in short in DETAILS_TABLE, so a changed number, such as aiden's 20%, has to be
// changed in both tables and in both languages.
constexpr TextRow TEXTS[] = {
    {"aiden",
     {"Aiden swore his vow at the old cathedral of Torlune the night the rift first opened: no one behind "
      "his shield would fall while he still stood. A knight of light with more scars than medals, he walks "
      "the front line of every fight and jokes that his armour is heavier than his past.",
      "ไอเดนให้คำสาบานไว้ที่มหาวิหารเก่าแห่งทอร์ลูนในคืนที่รอยแยกเปิดออกเป็นครั้งแรก ว่าจะไม่มีใครที่อยู่หลังโล่ของเขาต้องล้มลง "
      "ตราบใดที่เขายังยืนอยู่ อัศวินแห่งแสงผู้มีรอยแผลมากกว่าเหรียญตรา เขาเดินนำแนวหน้าในทุกการต่อสู้ "
      "และมักพูดติดตลกว่าเกราะของเขายังหนักไม่เท่าอดีตที่แบกไว้"},
     AIDEN_DESC_TH, AIDEN_DESC_EN,
     {"While Aiden lives, every ally in his row, Aiden included, gains P.DEF and M.DEF +20%.",
      "ขณะที่ไอเดนยังมีชีวิต เพื่อนร่วมทีมทุกคนในแถวเดียวกับเขา รวมถึงตัวเขาเอง ได้รับ P.DEF และ M.DEF +20%"},
     VOICE((TextPair{"I am Aiden. My shield is yours.", "ข้าคือไอเดน โล่ของข้าเป็นของท่านแล้ว"}),
           (TextPair{"By my vow, shine!", "ด้วยคำสาบานของข้า จงเปล่งประกาย!"}),
           (TextPair{"Everyone is safe. Good.", "ทุกคนปลอดภัย ดีแล้ว"}),
           (TextPair{"Forgive me... I'll be stronger.", "ยกโทษให้ข้าด้วย... ข้าจะแข็งแกร่งกว่านี้"}),
           AIDEN_TAP, AIDEN_IDLE, AIDEN_HURT)},
    {"lumi",
     {"Lumi was born on a cloud island that drifts above the Torlune plains, and came down one stormy "
      "morning riding a gust she still calls her best friend. Cheerful and restless, she casts spells by "
      "humming, and the wind answers her songs faster than it answers any sage.",
      "ลูมิเกิดบนเกาะเมฆที่ล่องลอยอยู่เหนือทุ่งราบทอร์ลูน และลงมายังพื้นดินในเช้าวันที่มีพายุ โดยขี่สายลมที่เธอยังเรียกว่าเพื่อนรัก "
      "จนถึงทุกวันนี้ เธอร่าเริงและอยู่นิ่งไม่เป็น ร่ายเวทด้วยการฮัมเพลง และสายลมก็ตอบรับบทเพลงของเธอเร็วกว่านักปราชญ์คนใด"},
     LUMI_DESC_TH, LUMI_DESC_EN,
     {"Every ally in Lumi's row gains SPD +6%.", "เพื่อนร่วมทีมทุกคนในแถวเดียวกับลูมิได้รับ SPD +6%"},
     VOICE((TextPair{"Lumi's here! Let's ride the wind!", "ลูมิมาแล้ว! ไปโต้ลมกันเถอะ!"}),
           (TextPair{"Tempest, sing with me!", "พายุเอ๋ย มาร้องเพลงด้วยกัน!"}),
           (TextPair{"Yay! We won!", "เย้! เราชนะแล้ว!"}),
           (TextPair{"The wind... stopped...", "สายลม... หยุดพัดแล้ว..."}),
           LUMI_TAP, LUMI_IDLE, LUMI_HURT)},
    {"raina",
     {"Raina tends the healing springs of the coastal shrine, where the sea meets the river. She carries "
      "a jar of blessed water everywhere she goes and scolds heroes who forget to rest. Gentle as the tide, "
      "she is just as hard to stop when a friend is in danger.",
      "ไรนาดูแลน้ำพุศักดิ์สิทธิ์ของศาลเจ้าริมชายฝั่ง ณ จุดที่ทะเลบรรจบกับแม่น้ำ เธอพกโถน้ำมนต์ติดตัวไปทุกที่ "
      "และคอยดุเหล่าฮีโร่ที่ลืมพักผ่อน อ่อนโยนดั่งกระแสน้ำ แต่เมื่อเพื่อนตกอยู่ในอันตราย ก็ไม่มีใครหยุดเธอได้เช่นกัน"},
     RAINA_DESC_TH, RAINA_DESC_EN,
     {"Every ally in Raina's row receives 10% more healing.",
      "เพื่อนร่วมทีมทุกคนในแถวเดียวกับไรนาได้รับการฟื้นฟูเพิ่มขึ้น 10%"},
     VOICE((TextPair{"I'm Raina. I'll take care of everyone.", "ฉันชื่อไรนา จะดูแลทุกคนเองนะ"}),
           (TextPair{"Aqua, bless them all!", "สายน้ำเอ๋ย จงอวยพรทุกคน!"}),
           (TextPair{"Nobody got hurt too badly. Phew.", "ไม่มีใครเจ็บหนัก โล่งอกไปที"}),
           (TextPair{"I couldn't heal them in time...", "ฉันรักษาทุกคนไม่ทัน..."}),
           RAINA_TAP, RAINA_IDLE, RAINA_HURT)},
    {"vesper",
     {"Vesper was once the prize duellist of a noble house that sold her blade to the highest bidder. She "
      "cut her contract, and most of the house, to pieces, and now fights only for those she chooses. "
      "Her rapier blooms red wherever it strikes, and she smiles most when her enemies bleed.",
      "เวสเปอร์เคยเป็นนักดวลคนโปรดของตระกูลขุนนางที่ขายคมดาบของเธอให้ผู้เสนอราคาสูงสุด เธอฉีกสัญญาทิ้ง "
      "พร้อมกับฟันตระกูลนั้นเสียเกือบหมด และบัดนี้ต่อสู้เพื่อคนที่เธอเลือกเท่านั้น ดาบเรเปียร์ของเธอเบ่งบานเป็นสีแดงทุกครั้งที่ฟาดฟัน "
      "และเธอจะยิ้มกว้างที่สุดเมื่อศัตรูหลั่งเลือด"},
     VESPER_DESC_TH, VESPER_DESC_EN,
     {"Each of Vesper's hits on a bleeding target gains Crit Chance +20% for every Bleed stack it carries.",
      "ทุกการโจมตีของเวสเปอร์ใส่เป้าหมายที่เลือดไหล ได้รับโอกาสคริติคอล +20% ต่อสแต็กเลือดไหลที่เป้าหมายมี"},
     VOICE((TextPair{"Vesper. Try not to bore me.", "เวสเปอร์ อย่าทำให้ฉันเบื่อล่ะ"}),
           (TextPair{"Bloom, my roses of blood!", "เบ่งบานเถิด กุหลาบโลหิตของฉัน!"}),
           (TextPair{"How lovely. They bled beautifully.", "ช่างงดงาม พวกมันหลั่งเลือดได้สวยจริง ๆ"}),
           (TextPair{"Tch... this isn't over.", "ชิ... เรื่องนี้ยังไม่จบหรอก"}),
           VESPER_TAP, VESPER_IDLE, VESPER_HURT)},
    {"sylvara",
     {"Sylvara guards the emerald wood south of Torlune and speaks more to the trees than to people. Her "
      "crystal arrows are grown, not made, and each one remembers the hand that loosed it. She joined the "
      "heroes only after the rift began to poison her forest.",
      "ซิลวาราพิทักษ์ป่ามรกตทางใต้ของทอร์ลูน และพูดคุยกับต้นไม้มากกว่าผู้คน ลูกธนูคริสตัลของเธอถูกปลูกขึ้นมา ไม่ใช่ถูกสร้าง "
      "และทุกดอกจดจำมือที่ปล่อยมันออกไปได้ เธอเข้าร่วมกับเหล่าฮีโร่ก็ต่อเมื่อรอยแยกเริ่มแผ่พิษเข้าสู่ผืนป่าของเธอ"},
     SYLVARA_DESC_TH, SYLVARA_DESC_EN,
     {"Every ally in Sylvara's row gains Crit Chance +10%.",
      "เพื่อนร่วมทีมทุกคนในแถวเดียวกับซิลวาราได้รับโอกาสคริติคอล +10%"},
     VOICE((TextPair{"Sylvara. The forest sent me.", "ซิลวารา ผืนป่าส่งข้ามา"}),
           (TextPair{"Emerald sky, fall on them!", "ฟ้ามรกตเอ๋ย จงถล่มลงมา!"}),
           (TextPair{"The forest can breathe again.", "ผืนป่าหายใจได้อีกครั้งแล้ว"}),
           (TextPair{"The roots... are withering...", "รากไม้... กำลังเหี่ยวเฉา..."}),
           SYLVARA_TAP, SYLVARA_IDLE, SYLVARA_HURT)},
    {"orrin",
     {"Orrin is the last warden of the rift gate, bound by an oath to the darkness he holds back. The "
      "chains he carries once sealed the gate itself; now they bind whatever crawls out of it. He speaks "
      "little, sleeps less, and never turns his back on a shadow.",
      "ออร์รินคือผู้พิทักษ์คนสุดท้ายแห่งประตูรอยแยก ผูกพันด้วยคำสาบานต่อความมืดที่เขาต้านเอาไว้ โซ่ที่เขาพกติดตัวเคยใช้ผนึกประตูนั้น "
      "บัดนี้มันใช้พันธนาการทุกสิ่งที่คลานออกมาจากมัน เขาพูดน้อย นอนน้อยยิ่งกว่า และไม่เคยหันหลังให้เงามืดใด ๆ"},
     ORRIN_DESC_TH, ORRIN_DESC_EN,
     {"Every ally in Orrin's row gains Debuff Resistance +15, so enemy debuffs land on them less often.",
      "เพื่อนร่วมทีมทุกคนในแถวเดียวกับออร์รินได้รับค่าต้านทานดีบัฟ +15 ทำให้ดีบัฟของศัตรูติดได้ยากขึ้น"},
     VOICE((TextPair{"Orrin, warden of the gate. I will serve.", "ออร์ริน ผู้พิทักษ์ประตู ข้าจะรับใช้ท่าน"}),
           (TextPair{"By the seal, be still!", "ด้วยตราผนึกนี้ จงหยุดนิ่ง!"}),
           (TextPair{"The gate holds.", "ประตูยังคงปิดสนิท"}),
           (TextPair{"The seal... is breaking...", "ตราผนึก... กำลังแตกสลาย..."}),
           ORRIN_TAP, ORRIN_IDLE, ORRIN_HURT)},
    {"stella",
     {"Stella is an apprentice of the star tower who read every book in its library and then set out to "
      "see the constellations up close. Bright, proud and a little clumsy, she can call a rain of stars "
      "but still trips over her own robe.",
      "สเตลล่าเป็นศิษย์แห่งหอดาราที่อ่านหนังสือทุกเล่มในห้องสมุดจนหมด แล้วออกเดินทางเพื่อชมกลุ่มดาวให้ใกล้ขึ้น "
      "สดใส ภูมิใจในตัวเอง และซุ่มซ่ามนิดหน่อย เธอเรียกฝนดาวตกได้ แต่ก็ยังสะดุดชายเสื้อคลุมของตัวเองอยู่ดี"},
     STELLA_DESC_TH, STELLA_DESC_EN,
     {"Every ally in Stella's row gains ATK +5%.", "เพื่อนร่วมทีมทุกคนในแถวเดียวกับสเตลล่าได้รับ ATK +5%"},
     VOICE((TextPair{"Stella of the star tower, at your service!", "สเตลล่าแห่งหอดารา พร้อมรับใช้แล้วค่ะ!"}),
           (TextPair{"Stars, fall upon them!", "หมู่ดาวเอ๋ย จงร่วงหล่นลงมา!"}),
           (TextPair{"Hehe, the stars were on our side!", "ฮิฮิ ดวงดาวเข้าข้างพวกเราล่ะ!"}),
           (TextPair{"The stars... went dark...", "ดวงดาว... มืดดับไปแล้ว..."}),
           STELLA_TAP, STELLA_IDLE, STELLA_HURT)},
    {"varek",
     {"Varek was a woodcutter in the border villages until cursed beasts came out of the treeline. He "
      "picked up his axe, walked into the woods and came back three days later dragging a horned monster "
      "behind him. Loud, warm and always hungry, he fights like a falling oak.",
      "วาเรกเคยเป็นคนตัดไม้ในหมู่บ้านชายแดน จนกระทั่งสัตว์ร้ายต้องคำสาปบุกออกมาจากแนวป่า เขาหยิบขวานขึ้นมา เดินเข้าป่าไป "
      "และกลับออกมาในอีกสามวันให้หลังพร้อมลากปีศาจเขาโง้งตามมาด้วย เสียงดัง อบอุ่น และหิวอยู่ตลอดเวลา "
      "เขาต่อสู้ราวกับต้นโอ๊กที่กำลังโค่นล้ม"},
     VAREK_DESC_TH, VAREK_DESC_EN,
     {"Every ally in Varek's row gains max HP +8%.", "เพื่อนร่วมทีมทุกคนในแถวเดียวกับวาเรกได้รับ HP สูงสุด +8%"},
     VOICE((TextPair{"Varek's the name. Point me at something to chop!", "ข้าชื่อวาเรก ชี้มาเลยว่าจะให้ผ่าอะไร!"}),
           (TextPair{"Timber!", "ล้มแล้วโว้ย!"}),
           (TextPair{"Ha! Who's hungry?", "ฮ่า! ใครหิวบ้าง?"}),
           (TextPair{"Ugh... need a bigger axe...", "อึก... ต้องหาขวานที่ใหญ่กว่านี้แล้ว..."}),
           VAREK_TAP, VAREK_IDLE, VAREK_HURT)},
    {"mira",
     {"Mira is a young druid who talks to seeds and swears they talk back. She grew up in the greenhouse "
      "of the old botanist and learned to turn bark into armour for her friends. Shy at first, she beams "
      "whenever something she planted blooms.",
      "มีราเป็นดรูอิดสาวน้อยที่คุยกับเมล็ดพันธุ์และยืนยันว่าพวกมันตอบกลับมาได้ เธอเติบโตในเรือนกระจกของนักพฤกษศาสตร์ชรา "
      "และเรียนรู้วิธีเปลี่ยนเปลือกไม้ให้กลายเป็นเกราะให้เพื่อน ๆ ตอนแรกเธอขี้อาย แต่จะยิ้มแก้มปริทุกครั้งที่สิ่งที่ปลูกไว้ผลิบาน"},
     MIRA_DESC_TH, MIRA_DESC_EN,
     {"Every ally in Mira's row receives 20% larger shields from her.",
      "เพื่อนร่วมทีมทุกคนในแถวเดียวกับมีราได้รับโล่จากเธอมากขึ้น 20%"},
     VOICE((TextPair{"I-I'm Mira! Let's grow together!", "ฉ-ฉันชื่อมีรา! มาเติบโตไปด้วยกันนะ!"}),
           (TextPair{"Bloom, heartroot!", "ผลิบานเถิด รากแห่งหัวใจ!"}),
           (TextPair{"Everything is blooming!", "ทุกอย่างเบ่งบานไปหมดเลย!"}),
           (TextPair{"My garden... I'm sorry...", "สวนของฉัน... ขอโทษนะ..."}),
           MIRA_TAP, MIRA_IDLE, MIRA_HURT)},
    {"eldrin",
     {"Eldrin is an ancient tree-warden who woke from a century of sleep when the rift tore the old "
      "forest. Slow to speak and slower to anger, he plants himself in front of his companions like a "
      "living wall, and his roots mend the wounds of those who stand beside him.",
      "เอลดรินคือผู้พิทักษ์พฤกษาโบราณที่ตื่นจากการหลับใหลนับศตวรรษเมื่อรอยแยกฉีกผืนป่าเก่าแก่ เขาพูดช้าและโกรธช้ายิ่งกว่า "
      "หยั่งรากยืนอยู่หน้าสหายราวกับกำแพงที่มีชีวิต และรากของเขาก็ช่วยสมานบาดแผลให้ผู้ที่ยืนเคียงข้าง"},
     ELDRIN_DESC_TH, ELDRIN_DESC_EN,
     {"Every ally in Eldrin's row recovers 2% of max HP at the start of each of its turns.",
      "เพื่อนร่วมทีมทุกคนในแถวเดียวกับเอลดรินฟื้นฟู 2% ของ HP สูงสุดเมื่อเริ่มเทิร์นของตนเอง"},
     VOICE((TextPair{"I am Eldrin. I have slept long enough.", "ข้าคือเอลดริน ข้าหลับมานานพอแล้ว"}),
           (TextPair{"Heart of the forest, awaken!", "หัวใจแห่งพงไพร จงตื่นขึ้น!"}),
           (TextPair{"The forest stands.", "พงไพรยังคงยืนหยัด"}),
           (TextPair{"Even old trees fall...", "แม้แต่ต้นไม้เก่าแก่ก็ยังล้มได้..."}),
           ELDRIN_TAP, ELDRIN_IDLE, ELDRIN_HURT)},
    {"nerissa",
     {"Nerissa comes from the frozen reef at the edge of the northern sea, where the tide turns to ice "
      "every night. Cool and sharp-tongued, she hides a soft spot for lost children and stray cats. Her "
      "needles of frost never miss a chance to slow an enemy down.",
      "เนริสซ่ามาจากแนวปะการังเยือกแข็งที่ขอบทะเลทางเหนือ ที่ซึ่งกระแสน้ำกลายเป็นน้ำแข็งทุกค่ำคืน เธอเยือกเย็นและปากคม "
      "แต่ซ่อนความอ่อนโยนไว้ให้เด็กหลงทางและแมวจรจัด เข็มน้ำแข็งของเธอไม่เคยพลาดโอกาสที่จะทำให้ศัตรูเชื่องช้าลง"},
     NERISSA_DESC_TH, NERISSA_DESC_EN,
     {"Every ally in Nerissa's row gains Debuff Accuracy +8.",
      "เพื่อนร่วมทีมทุกคนในแถวเดียวกับเนริสซ่าได้รับความแม่นยำดีบัฟ +8"},
     VOICE((TextPair{"Nerissa. Don't get too close, you'll catch a chill.", "เนริสซ่า อย่าเข้ามาใกล้นัก เดี๋ยวจะหนาวเอา"}),
           (TextPair{"Glacier, fall!", "ธารน้ำแข็งเอ๋ย จงถล่ม!"}),
           (TextPair{"Frozen solid. As expected.", "แข็งเป็นน้ำแข็งหมดแล้ว อย่างที่คิดไว้"}),
           (TextPair{"The ice... melted...", "น้ำแข็ง... ละลายไปแล้ว..."}),
           NERISSA_TAP, NERISSA_IDLE, NERISSA_HURT)},
};

#undef VOICE

}  // namespace

// Find a row by its id. The order is that of the catalogue's HERO_ROWS but not that of
// DETAILS_TABLE, where nerissa stands before varek, so one index does not fit all three tables.
// The header's extern declaration makes the span visible to other files, while the arrays behind
// it stay local to this one.
const std::span<const TextRow> TEXT_ROWS{TEXTS};

}  // namespace torlune::data::tables
