/*
 * Builds the fixed list of Talk scenes once and hands out a reference to it. Each entry is written
 * in place, with a goal helper and a line helper that turn UTF-16 literals into Goal and TalkLine
 * values, and sayAgain supplying the shared repeat request. The list holds twelve scenes numbered
 * 1 to 12 in list order, each with a unique id and exactly four goals. Other code finds a scene by
 * its id and walks its goals in this order, so the order of the goals is the order in which
 * FakeTalkClient's scripted turns meet them.
 */
#include "TalkSceneInfo.h"

namespace {

// The repeat request shared by ten of the twelve scenes. The friends and hotel scenes write their
// own, in a different register.
TalkLine sayAgain()
{
    return {QStringLiteral("すみません、 もう {一度|いちど} お{願|ねが}いします。"), QStringLiteral("Sorry, could you say that again?")};
}

// Goal ids repeat across scenes: pay appears in numbers, konbini and around, and name in meet and
// hotel. A goal id is therefore only unique within its own scene, and lookups always go through
// the scene first. The partner id tanaka is also used by two scenes, meet and time. Each entry
// lists four or five phrase ids and ends with the same number, 12.
QList<TalkSceneInfo> makeCatalog()
{
    using Goal = TalkSceneInfo::Goal;
    // Takes null-terminated u"" literals, so each label is written exactly as typed.
    const auto goal = [](const char16_t* id, const char16_t* label) {
        return Goal{QString::fromUtf16(id), QString::fromUtf16(label)};
    };
    // Builds a Japanese line with its English gloss from two UTF-16 literals. It is used for every
    // opening line and for the two repeat requests that differ from sayAgain.
    const auto line = [](const char16_t* japanese, const char16_t* english) {
        return TalkLine{QString::fromUtf16(japanese), QString::fromUtf16(english)};
    };
    // The partners and the two name-bearing phrases belong to the course's cast and
    // phrase bank: Tanaka-san is the colleague met in unit 2, and the learner's persona
    // is Alex Moreno, who books the hotel under Moreno.
    return {
        {QStringLiteral("hello"), 1, QStringLiteral("Greetings"), QStringLiteral("yamamoto"), QStringLiteral("Yamamoto-san"),
         true,
         {goal(u"greet", u"Say good morning"), goal(u"weather", u"Talk about the weather"),
          goal(u"offer", u"Say yes or no to his offer"), goal(u"off", u"Say you’re off")},
         line(u"おはようございます。 {今日|きょう} は {冷|ひ}えます ね。", u"Good morning. It’s chilly today."), sayAgain(),
         {QStringLiteral("p-ohayou"), QStringLiteral("p-sou"), QStringLiteral("p-itadakimasu"), QStringLiteral("p-ittekimasu")},
         12},
        {QStringLiteral("meet"), 2, QStringLiteral("Meeting people"), QStringLiteral("tanaka"), QStringLiteral("Tanaka-san"),
         true,
         {goal(u"name", u"Say your name"), goal(u"yoroshiku", u"Say yoroshiku onegai shimasu"),
          goal(u"from", u"Say where you’re from"), goal(u"ask-back", u"Ask about her")},
         line(u"はじめまして、 {田中|たなか} です。", u"Nice to meet you, I’m Tanaka."), sayAgain(),
         {QStringLiteral("p-hajimemashite"), QStringLiteral("p-kochira-koso"), QStringLiteral("p-amerika"),
          QStringLiteral("p-tanaka-san-wa")},
         12},
        {QStringLiteral("cafe"), 3, QStringLiteral("At the café"), QStringLiteral("hana"), QStringLiteral("Hana"), true,
         {goal(u"order", u"Order a drink"), goal(u"here-or-to-go", u"Say for here or to go"),
          goal(u"milk-sugar", u"Say if you want milk or sugar"), goal(u"thats-all", u"Say that’s all")},
         line(u"いらっしゃいませ。 ご{注文|ちゅうもん}、 お{伺|うかが}いします。", u"Welcome. What can I get you?"), sayAgain(),
         {QStringLiteral("p-hotto-hitotsu"), QStringLiteral("p-tennai"), QStringLiteral("p-mochikaeri"),
          QStringLiteral("p-miruku-dake"), QStringLiteral("p-ijou")},
         12},
        {QStringLiteral("numbers"), 4, QStringLiteral("Numbers and yen"), QStringLiteral("kobayashi"),
         QStringLiteral("Kobayashi-san"), true,
         {goal(u"how-much", u"Ask a price"), goal(u"buy", u"Buy some, with a number"),
          goal(u"total", u"Ask for the total"), goal(u"pay", u"Sort out how to pay")},
         line(u"いらっしゃい！ {今日|きょう} は トマト が お{買|か}い{得|どく} です よ！",
              u"Come on in! The tomatoes are a great buy today!"),
         sayAgain(),
         {QStringLiteral("p-ikura"), QStringLiteral("p-ringo"), QStringLiteral("p-zenbu"), QStringLiteral("p-kaado"),
          QStringLiteral("p-sen-en")},
         12},
        {QStringLiteral("konbini"), 5, QStringLiteral("The convenience store"), QStringLiteral("mori"),
         QStringLiteral("Mori-san"), true,
         {goal(u"heat", u"Say if you want it heated"), goal(u"bag", u"Say if you want a bag"),
          goal(u"pay", u"Say how you’ll pay"), goal(u"receipt", u"Say if you want the receipt")},
         line(u"いらっしゃいませ。 お{弁当|べんとう}、 {温|あたた}めます か？", u"Welcome. Shall I heat up your bento?"),
         sayAgain(),
         {QStringLiteral("p-hai-onegai"), QStringLiteral("p-atatamete"), QStringLiteral("p-fukuro-daijoubu"),
          QStringLiteral("p-koutsuukei"), QStringLiteral("p-reshiito-daijoubu")},
         12},
        {QStringLiteral("around"), 6, QStringLiteral("Getting around"), QStringLiteral("nakamura"),
         QStringLiteral("Nakamura-san"), true,
         {goal(u"where", u"Say where to"), goal(u"how-long", u"Ask how long it takes"), goal(u"stop", u"Say where to stop"),
          goal(u"pay", u"Say how you’ll pay")},
         line(u"どちら まで です か？", u"Where to?"), sayAgain(),
         {QStringLiteral("p-jinbouchou-made"), QStringLiteral("p-donokurai"), QStringLiteral("p-shingou-temae"),
          QStringLiteral("p-koko-de-daijoubu")},
         12},
        {QStringLiteral("ramen"), 7, QStringLiteral("Ramen and izakaya"), QStringLiteral("kimura"),
         QStringLiteral("Kimura-san"), true,
         {goal(u"ask", u"Ask what to get or how to order"), goal(u"how", u"Say how you want your bowl"),
          goal(u"itadakimasu", u"Say itadakimasu"), goal(u"gochisousama", u"Say thanks for the meal")},
         line(u"いらっしゃいませ！ {先|さき} に {食券|しょっけん} を お{願|ねが}いします。", u"Welcome! Please buy a ticket first."),
         sayAgain(),
         {QStringLiteral("p-osusume-dore"), QStringLiteral("p-zenbu-futsuu"), QStringLiteral("p-itadakimasu-ramen"),
          QStringLiteral("p-gochisousama")},
         12},
        {QStringLiteral("shopping"), 8, QStringLiteral("Shopping"), QStringLiteral("matsumoto"),
         QStringLiteral("Matsumoto-san"), true,
         {goal(u"price", u"Ask a price"), goal(u"other", u"Ask for another color or size"),
          goal(u"try-on", u"Ask to try it on"), goal(u"decide", u"Say if you’ll take it")},
         line(u"いらっしゃいませ。 {何|なに} か お{探|さが}し です か？", u"Welcome. Looking for anything in particular?"),
         sayAgain(),
         {QStringLiteral("p-jaketto-ikura"), QStringLiteral("p-hoka-no-iro"), QStringLiteral("p-shichaku"),
          QStringLiteral("p-kore-ni-shimasu")},
         12},
        {QStringLiteral("time"), 9, QStringLiteral("Time and plans"), QStringLiteral("tanaka"), QStringLiteral("Tanaka-san"),
         true,
         {goal(u"free", u"Say when you’re free"), goal(u"time", u"Settle a time"), goal(u"where", u"Settle where to meet"),
          goal(u"look-forward", u"Say you’re looking forward to it")},
         line(u"あ、 もう {9時|くじ} です ね。 そういえば、 {週末|しゅうまつ} は {何|なに} か {予定|よてい} あります か？",
              u"Oh, it’s already nine. By the way, do you have any plans for the weekend?"),
         sayAgain(),
         {QStringLiteral("p-doyoubi-aite"), QStringLiteral("p-nanji-ga-ii"), QStringLiteral("p-doyoubi-rokuji"),
          QStringLiteral("p-machiawase"), QStringLiteral("p-tanoshimi")},
         12},
        {QStringLiteral("friends"), 10, QStringLiteral("Making friends"), QStringLiteral("kenta"), QStringLiteral("Kenta"),
         false,
         {goal(u"likes", u"Say what you like"), goal(u"ask-likes", u"Ask what he likes"),
          goal(u"invite", u"Make a plan to go out"), goal(u"when", u"Settle when or where to meet")},
         line(u"{乾杯|かんぱい}！ ねえ、 {音楽|おんがく} とか {好|す}き？", u"Cheers! Hey, are you into music?"),
         line(u"ごめん、 もう {一回|いっかい} {言|い}って？", u"Sorry, say that again?"),
         {QStringLiteral("p-ongaku-suki"), QStringLiteral("p-donna-ongaku"), QStringLiteral("p-issho-ikanai"),
          QStringLiteral("p-ikou"), QStringLiteral("p-nanji-ni-suru")},
         12},
        {QStringLiteral("unwell"), 11, QStringLiteral("Feeling unwell"), QStringLiteral("ikeda"), QStringLiteral("Ikeda-san"),
         true,
         {goal(u"symptom", u"Say what’s wrong"), goal(u"medicine", u"Ask for medicine"),
          goal(u"how-to-take", u"Ask how to take it"), goal(u"thanks", u"Say you understand, and thank him")},
         line(u"こんにちは。 どう されました か？", u"Hello. What seems to be the trouble?"), sayAgain(),
         {QStringLiteral("p-nodo"), QStringLiteral("p-zutsuu-kusuri"), QStringLiteral("p-nemuku-naranai"),
          QStringLiteral("p-nankai"), QStringLiteral("p-wakarimashita-arigatou")},
         12},
        {QStringLiteral("hotel"), 12, QStringLiteral("At the hotel"), QStringLiteral("yoshida"), QStringLiteral("Yoshida-san"),
         true,
         {goal(u"check-in", u"Say you’re checking in"), goal(u"name", u"Give the name on the reservation"),
          goal(u"ask-time", u"Ask about breakfast or checkout"), goal(u"request", u"Ask for something you need")},
         line(u"いらっしゃいませ。", u"Welcome."),
         line(u"{申|もう}し{訳|わけ} ございません、 もう {一度|いちど} お{願|ねが}い できます か？",
              u"I’m sorry, could you say that once more?"),
         {QStringLiteral("p-chekkuin"), QStringLiteral("p-yoyaku-moreno"), QStringLiteral("p-choushoku"),
          QStringLiteral("p-waifai")},
         12},
    };
}

}

// Every caller shares one list. The reference stays valid for the rest of the program, and callers
// read it without copying.
const QList<TalkSceneInfo>& TalkSceneInfo::catalog()
{
    // A function-local static is built once, on the first call, and C++ makes that first
    // construction thread-safe, so makeCatalog runs a single time.
    static const QList<TalkSceneInfo> scenes = makeCatalog();
    return scenes;
}
