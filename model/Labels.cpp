// Fixed label and name tables shared by the editor's choices and the game.
#include "model/Labels.h"

// Holds the display texts behind the numbered choices, along with the font, CSV, file-extension
// and save-path names. In the choice tables a text's position is its number, counted from 0, so
// inserting, removing or swapping a text changes what an existing number shows. Those tables and
// the font list end with an empty text, where CountLabels stops counting. The header declares each
// array with a fixed size that includes this marker, so adding a text means raising the size there
// too, or the definition no longer compiles.
const std::string InflTargetLabels[] = {"命中率", "必殺率", "ダメージ", ""};
const std::string BackDrawLabels[] = {"マップチップを並べる ※戦闘背景にのみ有効", "画像で指定", "色で指定", ""};
const std::string BattleAIActionLabels[] = {"攻撃", "スキル", "クイック", ""};
const std::string BattleAISideLabels[] = {"自分", "相手", ""};
const std::string BattleAICondItemLabels[] = {
    "HP",
    "SP",
    "攻撃",
    "守備",
    "魔力",
    "抵抗",
    "技能",
    "反応",
    "敏捷",
    "クラス",
    "レベル",
    "ターン",
    "残りターン数",
    "時間",
    "地形",
    "",
};
// Choice 0 here is not "no": it means the enemy can be fought once defeated, and the refusal is
// choice 2.
const std::string EnemyTrainingLabels[] = {"倒すと闘える", "最初から闘える", "闘えない", ""};
// Positions match the trigger timings 0 to 22 of cEventPage::m_nTiming. Timings 3 and 16 are the
// two special-command entries, the ones that use the page's m_szSpecialCmd, so both must keep
// their places.
const std::string EventTimingLabels[] = {
    "味方のターン開始後(B-1)",
    "味方のターン終了前(C-1)",
    "味方の行動終了後(D-1)",
    "味方の特殊コマンド使用後(E-1)",
    "敵のターン開始後(B-1)",
    "敵のターン終了前(C-1)",
    "敵の行動終了後(D-1)",
    "味方または敵のターン開始後(B-2)",
    "味方または敵のターン終了前(C-2)",
    "味方または敵の行動終了後(D-2)",
    "戦闘開始前(F-1)",
    "戦闘終了後(G-1)",
    "戦闘で味方が勝利した後(G-4)",
    "戦闘で味方が敗北した後(G-4)",
    "戦闘でリーダーが敗北した後(G-3)",
    "所持者の行動終了後(D-3)",
    "所持者の特殊コマンド使用後(E-2)",
    "所持者の戦闘開始前(F-2)",
    "所持者の戦闘終了後(G-2)",
    "所持者の戦闘で味方が勝利した後(G-5)",
    "所持者の戦闘で味方が敗北した後(G-5)",
    "ステージ開始前(A)",
    "ステージクリア前(H)",
    "",
};
// Same order as the codes of cEventPage::m_nArea: 0 sets no condition and 3 refers to a position
// group.
const std::string EventAreaLabels[] = {"条件なし", "マップ全範囲内", "このイベントの位置", "位置グループ内", ""};
const std::string EventSubjectLabels[] = {"キャラ", "味方", "敵", "行動中のキャラ", "リーダー", "所持者", ""};
const std::string EventPresenceLabels[] = {"いるなら", "いないなら", ""};
// The first nine texts form a grid: position % 3 gives centre, left or right, and position / 3
// gives middle, bottom or top. Position 4, for example, has remainder 1 and quotient 1, which is
// lower left. The last two switch to screen or stage coordinates.
const std::string MessageAnchorLabels[] = {
    "中心",
    "左",
    "右",
    "下",
    "左下",
    "右下",
    "上",
    "左上",
    "右上",
    "画面座標で指定",
    "ステージ座標で指定",
    "",
};
const std::string MessageDurationLabels[] = {"進行キーが押されるまで表示", "ステージ終了まで表示", "時間で指定", ""};
const std::string MessageSizeLabels[] = {"テキストに合わせる", "固定　※縦は4行", ""};
// Unlike the anchor tables, this one has no centre entry and starts with above, so a position from
// one cannot be used in the other: 3 is below in both, but 0 is centre there and above here.
const std::string MessagePicturePosLabels[] = {
    "メッセージの上",
    "メッセージの左上",
    "メッセージの右上",
    "メッセージの下",
    "メッセージの左下",
    "メッセージの右下",
    "メッセージの左",
    "メッセージの右",
    "画面座標で指定",
    "",
};
const std::string PictureAnchorLabels[] = {
    "中心",
    "左",
    "右",
    "下",
    "左下",
    "右下",
    "上",
    "左上",
    "右上",
    "画面座標で指定",
    "ステージ座標で指定",
    "",
};
const std::string PictureDurationLabels[] = {"進行キーが押されるまで表示", "ステージ終了まで表示", "時間で指定", ""};
const std::string MapCursorTargetLabels[] = {"このイベント", "リーダー", "位置グループで指定", "ステージ座標で指定", ""};
const std::string WarpTargetLabels[] = {"イベント発生条件の対象", "リーダー", ""};
// Positions 2 to 5 are the neighbours of the event in the order up, down, left, right.
const std::string MapChipAreaLabels[] = {
    "マップ全範囲内",
    "このイベントの位置",
    "このイベントの上",
    "このイベントの下",
    "このイベントの左",
    "このイベントの右",
    "位置グループ内",
    "",
};
const std::string MapChipScopeLabels[] = {"全て", "一部", ""};
const std::string StatusTargetLabels[] = {"キャラ", ""};
const std::string StatusKindLabels[] = {"ステータス", "変数", ""};
const std::string OperandKindLabels[] = {"定数", "乱数", "ステータス", "変数", ""};
const std::string VariableKindLabels[] = {"コモン変数", "イベント変数", ""};
const std::string RandomSkillDestLabels[] = {"ストックを獲得", "在庫を増加", ""};
// Follows EVENTACT_VALUE_OP: 0 assigns, 5 takes the remainder and 6 applies a percentage.
const std::string ValueOpLabels[] = {"＝", "＋", "－", "×", "÷", "÷ X の余り", "X ％", ""};
const std::string CompareOpLabels[] = {
    "である",
    "でない",
    "以上",
    "以下",
    "より上",
    "より下",
    "の倍数である",
    "の倍数でない",
    "",
};
const std::string LandEffectLabels[] = {"なし", "戦闘時間の修正(%)", ""};
const std::string MoveAIActionLabels[] = {"待機", "戦闘", "回復", ""};
const std::string MoveAIRangeLabels[] = {"マップ全範囲内", "行動範囲内", "自分＋隣4マス内", ""};
// Positions 0 to 6 pick an ally, 7 and 8 an enemy, 9 the unit itself and 10 a destination.
const std::string MoveAITargetLabels[] = {
    "最も近い味方",
    "最も効果的な味方（物理攻撃計算）",
    "最も効果的な味方（魔法攻撃計算）",
    "最も効果的な味方（物理と魔法）",
    "最もHPが低い味方",
    "リーダーの味方",
    "味方の誰か（ランダム）",
    "最も近い敵",
    "最も弱っている敵",
    "自分自身",
    "最も近い目的地",
    "",
};
const std::string MoveAIValueLabels[] = {"HP", "SP", ""};
const std::string MoveAICombineLabels[] = {"全ての条件が真なら成立", "1つ以上の条件が真なら成立", ""};
const std::string SkillCostLabels[] = {"SPを消費", "回数を制限", ""};
// The three texts marked as not usable still count, so CountLabels returns 10 for this table.
const std::string SkillTypeLabels[] = {
    "物理攻撃",
    "魔法攻撃",
    "回復",
    "ダメージ軽減",
    "時間",
    "補助",
    "地形",
    "物理武器（使用不可）",
    "魔法武器（使用不可）",
    "防具（使用不可）",
    "",
};
const std::string SkillScopeLabels[] = {"自分", "相手", "時間", "地形", ""};
const std::string SkillWeaponLabels[] = {"物理武器", "魔法武器", ""};
const std::string SkillNoneLabels[] = {"なし", ""};
const std::string SkillSlotModeLabels[] = {"スロット数とカテゴリーの制限有り", "スロット数とカテゴリーの制限無し", "スロットなし", ""};
const std::string EndCondTargetLabels[] = {"なし", "リーダー", "敵(IDで指定)", "位置グループ", "座標", ""};
const std::string TestPlaySkillLabels[] = {
    "テストプレイでも変わらない",
    "覚える可能性のあるスキルを全て習得",
    "ランダムスキル習得を無効化",
    "",
};
const std::string TestPlayLearnLevelLabels[] = {
    "テストプレイでも変わらない",
    "習得レベル最小値と最大値の中間で習得（センスも影響）",
    "習得レベル最小値で習得（センスも影響）",
    "習得レベル最大値で習得（センスも影響）",
    "",
};
const std::string TestPlayTrainingLabels[] = {"テストプレイでも変わらない", "トレーニングできる", "全ての敵と闘える", ""};
const std::string WorldEventKindLabels[] = {"ステージ", "道", "壁", ""};
const std::string AfterClearLabels[] = {"しない", "2周目へ突入", "ゲーム終了", ""};
const std::string BattleCommandModeLabels[] = {"マニュアル（戦闘で戦闘コマンドを選択）", "オート（マップで戦闘コマンドを選択）", ""};
const std::string BattleTimeModeLabels[] = {
    "タイム（戦闘時間を定める）",
    "シンプル（行動回数を定める） ※戦闘中の敏捷の変化や時間スキルに対応不可",
    "",
};
const std::string BattleTurnOrderLabels[] = {"交互", "連続", ""};
const std::string BgmSlotLabels[] = {"タイトル", "ワールドマップ", "ステージ", "戦闘", "オプション", ""};

// Full-width and half-width characters are part of a face name, so the spellings must stay exactly
// as they are.
const std::string FontNames[] = {
    "System", "Terminal", "FixedSys", "Roman", "Script", "Modern", "Small Fonts", "MS Serif",
    "WST_Czec", "WST_Engl", "WST_Fren", "WST_Germ", "WST_Ital", "WST_Span", "WST_Swed",
    "Courier", "MS Sans Serif", "Marlett", "Arial", "Arial CE", "Arial CYR", "Arial Greek",
    "Arial TUR", "Arial Baltic", "Courier New", "Courier New CE", "Courier New CYR",
    "Courier New Greek", "Courier New TUR", "Courier New Baltic", "Lucida Console",
    "Lucida Sans Unicode", "Times New Roman", "Times New Roman CE", "Times New Roman CYR",
    "Times New Roman Greek", "Times New Roman TUR", "Times New Roman Baltic", "Wingdings",
    "Symbol", "Verdana", "Arial Black", "Comic Sans MS", "Impact", "Georgia",
    "Franklin Gothic Medium", "Palatino Linotype", "Tahoma", "Trebuchet MS", "Webdings",
    "Estrangelo Edessa", "Gautami", "Latha", "Mangal", "MV Boli", "Raavi", "Shruti", "Tunga",
    "Sylfaen", "ＭＳ ゴシック", "ＭＳ Ｐゴシック", "MS UI Gothic", "ＭＳ 明朝", "ＭＳ Ｐ明朝", "Microsoft Sans Serif",
    "Gulim", "GulimChe", "Dotum", "DotumChe", "Batang", "BatangChe", "Gungsuh", "GungsuhChe",
    "SimSun", "NSimSun", "SimSun-PUA", "SimHei", "MingLiU", "PMingLiU", "Arial Narrow",
    "Book Antiqua", "Bookman Old Style", "Century", "Century Gothic", "Garamond", "MS Outlook",
    "HGｺﾞｼｯｸE", "HGPｺﾞｼｯｸE", "HGSｺﾞｼｯｸE", "HG丸ｺﾞｼｯｸM-PRO", "HG創英角ｺﾞｼｯｸUB", "HGP創英角ｺﾞｼｯｸUB",
    "HGS創英角ｺﾞｼｯｸUB", "HG創英角ﾎﾟｯﾌﾟ体", "HGP創英角ﾎﾟｯﾌﾟ体", "HGS創英角ﾎﾟｯﾌﾟ体", "HG正楷書体-PRO", "InMusicSym",
    "Kartika", "Vrinda", "メイリオ", "MT Extra", "HGｺﾞｼｯｸM", "HGPｺﾞｼｯｸM", "HGSｺﾞｼｯｸM", "HG行書体",
    "HGP行書体", "HGS行書体", "HG教科書体", "HGP教科書体", "HGS教科書体", "HG明朝B", "HGP明朝B", "HGS明朝B", "HG明朝E",
    "HGP明朝E", "HGS明朝E", "HG創英ﾌﾟﾚｾﾞﾝｽEB", "HGP創英ﾌﾟﾚｾﾞﾝｽEB", "HGS創英ﾌﾟﾚｾﾞﾝｽEB", "OCRB", "Sydnie",
    "",
};

// The table must not be null and must contain an empty text, since nothing else ends the loop. The
// result leaves the marker out: EventPresenceLabels has three elements and gives 2. A table
// starting with the marker gives 0.
int CountLabels(const std::string* lpTable)
{
    int n = 0;
    while (!lpTable[n].empty()) ++n;
    return n;
}

// No end marker here, so loops need the declared size of 2. The negative minimum allows operands
// below zero.
const StatusValueItem StatusValueItems[] = {
    {"HP", -999999, 999999},
    {"SP", -999999, 999999},
};

// Not ended by an empty text, so CountLabels must not be used on this array or on
// DataFileExtensions.
const std::string CsvTableNames[] = {"クラス", "味方", "敵", "スキル", "地形"};

const std::string DataFileExtensions[] = {"stg2", "mva", "plt", "csv"};

// The doubled backslash is one path separator. The path is relative, so it resolves against the
// current directory of the process.
const std::string SaveFilePrefix = "user_data\\SaveData";
