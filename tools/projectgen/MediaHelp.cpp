// The bundled project's pictures for events, further battle backgrounds, music volumes and help texts: what the media and help pages of the database edit.
#include "tools/projectgen/ProjectGen.h"

#include <string>

#include "model/Database.h"
#include "model/System.h"

namespace {

cEdHelpText HelpText(const char* szText)
{
    cEdHelpText text;
    text.m_szText = szText;
    return text;
}

cEdHelp HelpEntry(const char* szParent, const char* szHeading, std::initializer_list<std::string> texts)
{
    cEdHelp entry;
    entry.m_szParent = szParent;
    entry.m_szHeading = szHeading;
    entry.m_vecText.clear();
    for (const std::string& str : texts)
        entry.m_vecText.push_back(HelpText(str.c_str()));
    return entry;
}

// The map menu's entry that ends the player's turn.
constexpr size_t MAP_CMD_TURN_END = 3;

// The lands of the terrain table (MakeTerrainTable) that no unit crosses.
constexpr int LAND_WATER = 3;
constexpr int LAND_WALL = 7;

// The text code that shows a land's map chip in small.
std::string LandSymbol(int nLand)
{
    return "#P" + std::to_string(SYMBOL_FIRST_LAND + nLand) + ".";
}

}  // namespace

void FillMediaPages()
{
    // A portrait for the events' picture commands, named after its file.
    Database.m_vecPicture.resize(1);
    cEdPicture portrait;
    portrait.m_szName = "Portrait";
    portrait.m_bNameFromFile = 1;
    portrait.m_szPath = "image\\picture\\Portrait.png";
    Database.m_vecPicture.push_back(portrait);

    // A background of each other display type: a plain colour and scrolled map chips.
    cEdBack dusk;
    dusk.m_szName = "夕焼け";
    dusk.m_nDrawType = 2;
    dusk.m_byRed = 224;
    dusk.m_byGreen = 112;
    dusk.m_byBlue = 48;
    Database.m_vecBack.push_back(dusk);
    cEdBack paving;
    paving.m_szName = "石畳";
    paving.m_nDrawType = 0;
    paving.m_nChipWidth = 48;
    paving.m_nChipHeight = 48;
    paving.m_dScrollX = 1.5;
    paving.m_dScrollY = -0.5;
    Database.m_vecBack.push_back(paving);

    // The battle tune a little quieter than the others.
    for (size_t i = 1; i < Database.m_vecBgm.size(); ++i) {
        if (Database.m_vecBgm[i].m_szName == "Battle")
            Database.m_vecBgm[i].m_nVolume = 80;
    }

    Database.m_vecHelp.clear();
    Database.m_vecHelp.push_back(HelpEntry("基本操作", "ユニットの移動",
        {"自軍のユニットを選ぶと、移動できる範囲が\r\n青く表示されます。\r\n行き先を選ぶと移動します。",
         "地形によって移動コストが変わります。\r\n" + LandSymbol(LAND_WATER) + "水や" + LandSymbol(LAND_WALL) +
             "壁は通れません。"}));
    Database.m_vecHelp.push_back(HelpEntry("基本操作", "攻撃とスキル",
        {"移動の後、隣の敵を攻撃できます。\r\nスキルは#P1.のコマンドから選びます。"}));
    Database.m_vecHelp.push_back(HelpEntry("基本操作", "ターンの終わり",
        {"仲間が動き終えたら、ユニットのいない\r\nマスで決定キーを押してマップメニューを開き、\r\n"
         "「" + System.m_MapCmd.At(MAP_CMD_TURN_END).m_szText + "」を選びます。",
         "ターンを終えると敵が動きます。\r\n敵が動き終えると、次のターンになります。"}));
    Database.m_vecHelp.push_back(HelpEntry("準備", "編成",
        {"出撃するユニットを準備画面で選びます。\r\n所持金で仲間を雇うこともできます。"}));
    Database.m_vecHelp.push_back(HelpEntry("準備", "スカウトと復活",
        {"スカウトでは、所持金を払って仲間を雇えます。\r\n値段はレベルが高いほど上がります。",
         "傭兵は何度でも雇えます。\r\n見習い魔術師はステージをクリアするたびに\r\n新しい者が現れます。",
         "倒れた仲間は、復活で呼び戻せます。\r\nユニットが６４人いると雇えません。"}));
    Database.m_vecHelp.push_back(HelpEntry("準備", "放出",
        {"放出したユニットはいなくなり、\r\nレベルに応じたお金が手に入ります。",
         "ガイルは放出できません。"}));
    Database.m_vecHelp.push_back(HelpEntry("スキル", "ショップとストック",
        {"ショップで買ったスキルはストックに入ります。\r\nスキル設定でユニットに覚えさせます。",
         "魔法は使える回数が決まっています。\r\n補充で回数を買い戻せます。",
         "外したスキルはストックに戻ります。\r\n使いかけの魔法は、補充してからでないと\r\n入れ替えたり忘れたりできません。"}));
}
