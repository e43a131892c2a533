// The key decoder fed the bytes terminals send, with time injected: what
// each key sequence of xterm, tmux, rxvt and the Linux console decodes to,
// and the key strings of descriptions that win over them (wy50, vt52, sun),
// pastes, bytes typed in a one-byte character set, the ESC wait ESCDELAY sets,
// how a lone ESC is told from the start of a sequence, that no byte of a
// sequence the runtime does not know ever comes out as a key, and that a
// terminal's reports, strings and mouse reports are consumed whole however
// they are split.
#include "term/key_decoder.hpp"
#include "term/keys.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using rt::KeyDecoder;
using namespace std::chrono_literals;
namespace key = rt::key;

const KeyDecoder::Clock::time_point t0{};

// The keys the decoder hands out, in order.
struct KeyList : rt::KeySink {
    std::vector<int> keys;
    void put(int key) override { keys.push_back(key); }
};

std::vector<int> fed(KeyDecoder& d, std::string_view bytes, KeyDecoder::Clock::time_point t) {
    KeyList out;
    d.feed(bytes, t, out);
    return out.keys;
}

std::vector<int> polled(KeyDecoder& d, KeyDecoder::Clock::time_point t) {
    KeyList out;
    d.poll(t, out);
    return out.keys;
}

// The pause between two keys typed at human speed.
constexpr auto kTypingPause = 100ms;

// Feeds one chunk at t0, then each of `typed_later` a typing pause after the
// one before, the driver looking for more (and finding nothing) just before
// each arrives; and lets every timeout run out, as a driver does once no
// further byte comes.
std::vector<int> decode(std::string_view bytes, const std::vector<std::string>& typed_later = {},
                        KeyDecoder::Options options = {}) {
    KeyDecoder d(std::move(options));
    std::vector<int> keys = fed(d, bytes, t0);
    auto t = t0;
    for (const std::string& later : typed_later) {
        t += kTypingPause;
        for (int k : polled(d, t - 1ms)) keys.push_back(k);
        for (int k : fed(d, later, t)) keys.push_back(k);
    }
    for (int k : polled(d, t + 1s)) keys.push_back(k);
    EXPECT_FALSE(d.pending());
    return keys;
}

struct Case {
    const char* name;
    std::string bytes;
    std::vector<int> keys;
    std::vector<std::string> typed_later = {}; // keys typed after `bytes`, at human speed
    // The key strings of the terminal's description.
    std::vector<KeyDecoder::DescribedKey> described = {};
    // Typed in a locale of ISO-8859-1 instead of UTF-8.
    bool latin1 = false;
};

// The characters bytes 0x80-0xFF stand for in ISO-8859-1.
std::vector<char32_t> latin1_high_bytes() {
    std::vector<char32_t> chars;
    for (char32_t c = 0x80; c <= 0xFF; ++c) chars.push_back(c);
    return chars;
}

// What a paste of ASCII `text` gives: its sign, then each character as text.
std::vector<int> pasted(std::string_view text) {
    std::vector<int> keys{key::Paste};
    for (unsigned char c : text) keys.push_back(key::typed_char(c));
    return keys;
}

std::vector<int> operator+(std::vector<int> a, const std::vector<int>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// Key strings of descriptions whose keys are no xterm sequences.
const std::vector<KeyDecoder::DescribedKey> kWy50Keys = {
    {"\x08", key::Backspace},
    {"\x0b", key::Up},
    {"\n", key::Down},
    {"\x08", key::Left},
    {"\x0c", key::Right},
    {"\x1e", key::Home},
    {"\x1bJ", key::PgUp},
    {"\x1bK", key::PgDn},
    {"\x1bQ", key::Ins},
    {"\x1bW", key::Del},
    {"\x1bI", key::ShiftTab},
    {"\x01@\r", key::F1},
    {"\x01"
     "A\r",
     key::F2},
};
const std::vector<KeyDecoder::DescribedKey> kVt52Keys = {
    {"\x08", key::Backspace},
    {"\x1b"
     "A",
     key::Up},
    {"\x1b"
     "B",
     key::Down},
    {"\x1b"
     "D",
     key::Left},
    {"\x1b"
     "C",
     key::Right},
    {"\x1bP", key::F1},
    {"\x1b?t", key::F5},
};
const std::vector<KeyDecoder::DescribedKey> kSunKeys = {
    {"\x08", key::Backspace}, {"\x1b[A", key::Up},      {"\x1b[214z", key::Home},
    {"\x1b[220z", key::End},  {"\x1b[216z", key::PgUp}, {"\x1b[222z", key::PgDn},
    {"\x1b[247z", key::Ins},  {"\x7f", key::Del},       {"\x1b[224z", key::F1},
    {"\x1b[235z", key::F12},
};

void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

class Sequences : public ::testing::TestWithParam<Case> {};

TEST_P(Sequences, DecodeToRuntimeKeys) {
    KeyDecoder::Options options;
    options.described = GetParam().described;
    if (GetParam().latin1) options.high_bytes = latin1_high_bytes();
    EXPECT_EQ(decode(GetParam().bytes, GetParam().typed_later, std::move(options)), GetParam().keys)
        << GetParam().name;
}

const Case kCases[] = {
    // Arrows: normal and application cursor mode, and with Ctrl.
    {"up_csi", "\x1b[A", {key::Up}},
    {"down_csi", "\x1b[B", {key::Down}},
    {"right_csi", "\x1b[C", {key::Right}},
    {"left_csi", "\x1b[D", {key::Left}},
    {"up_ss3", "\x1bOA", {key::Up}},
    {"down_ss3", "\x1bOB", {key::Down}},
    {"right_ss3", "\x1bOC", {key::Right}},
    {"left_ss3", "\x1bOD", {key::Left}},
    {"ctrl_up", "\x1b[1;5A", {key::CtrlUp}},
    {"ctrl_down", "\x1b[1;5B", {key::CtrlDown}},
    {"ctrl_right", "\x1b[1;5C", {key::CtrlRight}},
    {"ctrl_left", "\x1b[1;5D", {key::CtrlLeft}},
    {"ctrl_shift_left", "\x1b[1;6D", {key::CtrlLeft}},
    {"shift_left_is_left", "\x1b[1;2D", {key::Left}},
    {"alt_up_is_up", "\x1b[1;3A", {key::Up}},
    {"old_xterm_ctrl_right", "\x1bO5C", {key::CtrlRight}},
    {"rxvt_ctrl_left", "\x1bOd", {key::CtrlLeft}},
    {"rxvt_ctrl_up", "\x1bOa", {key::CtrlUp}},
    {"rxvt_shift_right", "\x1b[c", {key::Right}},
    // Home and End in every form.
    {"home_csi", "\x1b[H", {key::Home}},
    {"end_csi", "\x1b[F", {key::End}},
    {"home_ss3", "\x1bOH", {key::Home}},
    {"end_ss3", "\x1bOF", {key::End}},
    {"home_1", "\x1b[1~", {key::Home}},
    {"end_4", "\x1b[4~", {key::End}},
    {"home_7", "\x1b[7~", {key::Home}},
    {"end_8", "\x1b[8~", {key::End}},
    {"ctrl_home", "\x1b[1;5H", {key::CtrlHome}},
    {"ctrl_end", "\x1b[1;5F", {key::CtrlEnd}},
    {"rxvt_ctrl_home", "\x1b[7^", {key::CtrlHome}},
    {"rxvt_ctrl_end", "\x1b[8^", {key::CtrlEnd}},
    {"tmux_ctrl_home", "\x1b[1;5~", {key::CtrlHome}},
    // Page keys, Ins, Del.
    {"pgup", "\x1b[5~", {key::PgUp}},
    {"pgdn", "\x1b[6~", {key::PgDn}},
    {"ctrl_pgup", "\x1b[5;5~", {key::CtrlPgUp}},
    {"ctrl_pgdn", "\x1b[6;5~", {key::CtrlPgDn}},
    {"rxvt_ctrl_pgup", "\x1b[5^", {key::CtrlPgUp}},
    {"rxvt_shift_pgdn", "\x1b[6$", {key::PgDn}},
    {"rxvt_shift_pgdn_then_letter", "\x1b[6$x", {key::PgDn, 'x'}},
    {"rxvt_shift_pgdn_then_digit", "\x1b[6$5", {key::PgDn, '5'}},
    {"rxvt_shift_pgup_then_down", "\x1b[5$\x1b[B", {key::PgUp, key::Down}},
    {"ins", "\x1b[2~", {key::Ins}},
    {"del", "\x1b[3~", {key::Del}},
    {"ctrl_del", "\x1b[3;5~", {key::CtrlDel}},
    // Function keys.
    {"f1_ss3", "\x1bOP", {key::F1}},
    {"f4_ss3", "\x1bOS", {key::F4}},
    {"f1_tilde", "\x1b[11~", {key::F1}},
    {"f5", "\x1b[15~", {key::F5}},
    {"f6", "\x1b[17~", {key::F6}},
    {"f10", "\x1b[21~", {key::F10}},
    {"f11", "\x1b[23~", {key::F11}},
    {"f12", "\x1b[24~", {key::F12}},
    {"f2_modified", "\x1b[1;2Q", {key::F2}},
    {"linux_f1", "\x1b[[A", {key::F1}},
    {"linux_f5", "\x1b[[E", {key::F5}},
    // Tab, Enter, Backspace.
    {"tab", "\t", {key::Tab}},
    {"shift_tab", "\x1b[Z", {key::ShiftTab}},
    {"enter_cr", "\r", {key::Enter}},
    {"enter_lf", "\n", {key::Enter}},
    {"keypad_enter", "\x1bOM", {key::Enter}},
    {"backspace", "\x7f", {key::Backspace}},
    {"ctrl_backspace", "\x08", {key::CtrlBackspace}},
    // Control bytes stand for themselves: Ctrl+C, Ctrl+S, Ctrl+Q, Ctrl+Z.
    {"ctrl_a", "\x01", {1}},
    {"ctrl_c", "\x03", {key::CtrlC}},
    {"ctrl_q_s_z", "\x11\x13\x1a", {17, 19, 26}},
    {"ctrl_w", "\x17", {key::CtrlW}},
    {"no_key_for_nul_and_ctrl_backslash", std::string("\0\x1c\x1d\x1e\x1f", 5), {}},
    // Alt+letter; Alt with anything else has no code.
    {"alt_c",
     "\x1b"
     "c",
     {key::AltC}},
    {"alt_shift_c",
     "\x1b"
     "C",
     {key::AltC}},
    {"alt_q", "\x1bq", {key::AltQ}},
    {"alt_m", "\x1bm", {key::AltM}},
    {"alt_digit_dropped",
     "\x1b"
     "1x",
     {'x'}},
    {"alt_enter_dropped", "\x1b\r", {}},
    {"alt_accented_dropped", "\x1b\xc3\xa9z", {'z'}},
    // Alt+Shift with the letters that also start SS3, DCS and SOS.
    {"alt_shift_o", "\x1bO", {key::AltO}},
    {"alt_shift_o_then_up", "\x1bO\x1b[A", {key::AltO, key::Up}},
    {"alt_shift_o_then_ctrl_c", "\x1bO\x03", {key::AltO, key::CtrlC}},
    {"alt_shift_p", "\x1bP", {key::AltP}},
    {"alt_shift_x", "\x1bX", {key::AltX}},
    // Alt with a key that starts a terminal string, then typing on: the
    // Alt key has no code, and not one key after it is lost.
    {"alt_shift_p_then_typing", "\x1bP", {key::AltP, 'a', key::Enter, 'b'}, {"a", "\r", "b"}},
    {"alt_right_bracket_then_typing",
     "\x1b]",
     {'a', 'b', key::Down, '7'},
     {"a", "b", "\x1b[B", "7"}},
    {"alt_underscore_then_typing", "\x1b_", {'x', 'y', key::Enter}, {"x", "y", "\r"}},
    {"alt_caret_then_typing", "\x1b^", {'1', '2', key::Esc}, {"1", "2", "\x1b"}},
    {"alt_right_bracket_twice", "\x1b]", {'q'}, {"\x1b]", "q"}},
    // A key typed quickly after one is taken into a string, which ends
    // once it has stopped: the keys after the pause come through.
    {"string_that_stopped_ends", "\x1b]a", {'b', 'c'}, {"b", "c"}},
    // Printable text and UTF-8 input as code page 437.
    {"ascii", "aZ 9~", {'a', 'Z', ' ', '9', '~'}},
    // ç and é are in the code page; ã is not: it cannot be typed, and says so.
    {"accented", "\xc3\xa7\xc3\xa3\xc3\xa9", {0x87, key::typed_char(U'\u00e3'), 0x82}},
    {"box_and_greek", "\xe2\x95\x90\xc3\x9f", {0xCD, 0xE1}},
    {"no_cp437_byte_typed_char",
     "a\xe2\x82\xac"
     "b",
     {'a', key::typed_char(U'\u20ac'), 'b'}},
    {"four_byte_typed_char", "\xf0\x9f\x98\x80!", {key::typed_char(U'\U0001F600'), '!'}},
    {"capital_a_tilde_typed_char", "\xc3\x83", {key::typed_char(U'\u00c3')}},
    {"control_picture_typed_char",
     "\xe2\x98\xba\xe2\x8c\x82",
     {key::typed_char(U'\u263a'), key::typed_char(U'\u2302')}},
    {"csi_u_typed_char", "\x1b[227u", {key::typed_char(U'\u00e3')}},
    {"invalid_utf8_dropped",
     "\xff\xc3(\x80"
     "a",
     {'(', 'a'}},
    {"overlong_utf8_dropped",
     "\xc0\xaf\xe0\x80\xaf"
     "b",
     {'b'}},
    // Characters with modifiers in the extended forms.
    {"modify_other_keys_ctrl_a", "\x1b[27;5;97~", {1}},
    {"csi_u_alt_c", "\x1b[99;3u", {key::AltC}},
    {"csi_u_enter", "\x1b[13u", {key::Enter}},
    {"csi_u_shift_tab", "\x1b[9;2u", {key::ShiftTab}},
    {"csi_u_ctrl_backspace", "\x1b[127;5u", {key::CtrlBackspace}},
    // Sequences the runtime does not know vanish whole.
    {"unknown_csi", "\x1b[99~x", {'x'}},
    {"focus_in", "\x1b[Iy", {'y'}},
    {"cursor_report_not_f3", "\x1b[12;40R", {}},
    {"f3_csi", "\x1b[R", {key::F3}},
    {"private_report", "\x1b[?1;2c", {}},
    {"intermediate_byte", "\x1b[1 q", {}},
    {"overlong_sequence", "\x1b[1;2;3;4;5;6;7;8;9;10;11;12;13;14;15A", {}},
    {"unknown_ss3", "\x1bOz", {}},
    {"linux_unknown", "\x1b[[Zk", {'k'}},
    {"control_byte_cuts_sequence", "\x1b[1\x03", {key::CtrlC}},
    {"esc_restarts_sequence", "\x1b[1\x1b[B", {key::Down}},
    // Several keys in one chunk, as a paste or a busy program reads them.
    {"burst", "\x1b[A\x1b[B\rq\x1bOD", {key::Up, key::Down, key::Enter, 'q', key::Left}},
    {"double_esc", "\x1b\x1b", {key::Esc, key::Esc}},
    {"esc_then_sequence", "\x1b\x1b[A", {key::Esc, key::Up}},
    // Keys whose strings the terminal's description names, where the
    // decoder's own forms know none; the own forms stay beside them.
    {"described_home", "\x1b[9~", {key::Home}, {}, {{"\x1b[9~", key::Home}}},
    {"described_end_ss3", "\x1bOz", {key::End}, {}, {{"\x1bOz", key::End}}},
    {"described_f6_bracket", "\x1b[[F", {key::F6}, {}, {{"\x1b[[F", key::F6}}},
    {"described_del_esc_sign", "\x1b-", {key::Del}, {}, {{"\x1b-", key::Del}}},
    {"described_shift_dollar", "\x1b[9$x", {key::Ins, 'x'}, {}, {{"\x1b[9$", key::Ins}}},
    {"described_split_at_every_key",
     "\x1b[9~",
     {key::Home, key::Home, key::Up},
     {"\x1b[9~", "\x1b[A"},
     {{"\x1b[9~", key::Home}}},
    {"own_form_stays_beside_described",
     "\x1b[H\x1b[1~",
     {key::Home, key::Home},
     {},
     {{"\x1b[9~", key::Home}}},
    // The description's strings win over the decoder's own reading of the
    // same bytes: a terminal whose Down sends LF, whose Up and Right are
    // Ctrl+K and Ctrl+L, whose Left is Backspace's ^H (Backspace keeps it),
    // whose function keys begin with Ctrl+A; ENTER stays CR.
    {"described_lone_byte_wins", "\x0b", {key::Up}, {}, {{"\x0b", key::Up}}},
    {"wy50_lf_is_down_and_cr_enter",
     "\n\r\x0b\x0c\x08\x1e",
     {key::Down, key::Enter, key::Up, key::Right, key::Backspace, key::Home},
     {},
     kWy50Keys},
    {"wy50_down_9_down_edits_nothing", "\n9\n", {key::Down, '9', key::Down}, {}, kWy50Keys},
    {"wy50_esc_letters_and_function_keys",
     "\x1bJ\x1bK\x1bQ\x1bW\x1bI\x01@\r\x01"
     "A\r",
     {key::PgUp, key::PgDn, key::Ins, key::Del, key::ShiftTab, key::F1, key::F2},
     {},
     kWy50Keys},
    // The beginning of a longer string, alone: the decoder's own key.
    {"wy50_ctrl_a_alone", "\x01", {key::CtrlA}, {}, kWy50Keys},
    {"wy50_ctrl_a_then_letter", "\x01x", {key::CtrlA, 'x'}, {}, kWy50Keys},
    {"vt52_arrows_never_alt_keys",
     "\x1b"
     "A\x1b"
     "B\x1b"
     "C\x1b"
     "D",
     {key::Up, key::Down, key::Right, key::Left},
     {},
     kVt52Keys},
    {"vt52_function_keys", "\x1bP\x1b?t", {key::F1, key::F5}, {}, kVt52Keys},
    {"vt52_lone_esc", "\x1b", {key::Esc, 'x'}, {"x"}, kVt52Keys},
    {"vt52_other_alt_letter",
     "\x1b"
     "c",
     {key::AltC},
     {},
     kVt52Keys},
    {"sun_keys",
     "\x1b[214z\x1b[220z\x1b[216z\x1b[222z\x1b[247z\x1b[224z\x1b[235z",
     {key::Home, key::End, key::PgUp, key::PgDn, key::Ins, key::F1, key::F12},
     {},
     kSunKeys},
    {"sun_delete_and_backspace", "\x7f\x08", {key::Del, key::Backspace}, {}, kSunKeys},
    {"sun_own_forms_stay", "\x1b[B\x1b[2~", {key::Down, key::Ins}, {}, kSunKeys},
    {"linux_shift_tab", "\x1b\t", {key::ShiftTab}, {}, {{"\x1b\t", key::ShiftTab}}},
    {"ansi_ins", "\x1b[L", {key::Ins}, {}, {{"\x1b[L", key::Ins}}},
    // A bracketed paste is text, never keys: no line break in it is ENTER,
    // nothing after its first line break is text.
    {"paste_with_line_breaks", "\x1b[200~Parafuso sextavado\rPrego 17x27\r\x1b[201~",
     pasted("Parafuso sextavado")},
    {"paste_then_typed", "\x1b[200~ab\x1b[201~c\r",
     pasted("ab") + std::vector<int>{'c', key::Enter}},
    {"paste_lf_first", "\x1b[200~\nabc\x1b[201~", pasted("")},
    {"paste_control_bytes_dropped", "\x1b[200~a\tb\x03\x1b\x1b[201~", pasted("ab")},
    {"paste_utf8_letter", "\x1b[200~Caf\xc3\xa9\x1b[201~",
     pasted("Caf") + std::vector<int>{key::typed_char(U'\u00e9')}},
    {"paste_end_split", "\x1b[200~ab\x1b[20", pasted("ab") + std::vector<int>{'c'}, {"1~c"}},
    {"paste_of_keys_described", "\x1b[200~\n9\x1b[201~", pasted(""), {}, kWy50Keys},
    {"paste_in_latin1",
     "\x1b[200~P\xe9\x1b[201~",
     pasted("P") + std::vector<int>{key::typed_char(U'\u00e9')},
     {},
     {},
     true},
    // Typed in ISO-8859-1, as the locale writes its letters.
    {"latin1_letter", "\xe9", {0x82}, {}, {}, true},
    {"latin1_letter_and_signs",
     "\xe9\xa9\xa9",
     {0x82, key::typed_char(U'\u00a9'), key::typed_char(U'\u00a9')},
     {},
     {},
     true},
    {"latin1_c1_control_dropped",
     "\x85"
     "a",
     {'a'},
     {},
     {},
     true},
    {"latin1_alt_letter_dropped", "\x1b\xe9z", {'z'}, {}, {}, true},
};

INSTANTIATE_TEST_SUITE_P(Terminals, Sequences, ::testing::ValuesIn(kCases),
                         [](const auto& p) { return std::string(p.param.name); });

// What a terminal sends of its own accord or in answer: each is consumed
// whole, and the key typed after it ("z") comes through untouched, whether
// the bytes come in one read, in two cut at any byte, or one byte a read.
// Strings may have time pass between their pieces (a slow line, tmux
// passing them on) without their tail turning into keys.
struct Report {
    const char* name;
    std::string bytes;
    bool string = false; // an OSC, DCS, SOS, PM or APC string
};

void PrintTo(const Report& r, std::ostream* os) { *os << r.name; }

const Report kReports[] = {
    {"csi_mode_report", "\x1b[?2026;2$y"},
    {"csi_ansi_mode_report", "\x1b[4;1$y"},
    {"csi_space_intermediate", "\x1b[2 q"},
    {"csi_many_parameters", "\x1b[1;2;3;4;5;6;7;8;9;10;11;12;13;14;15;16;17;18;19;20m"},
    {"cursor_report_row_1_not_modified_f3", "\x1b[1;5R"},
    {"cursor_report_bottom_right", "\x1b[25;80R"},
    {"primary_attributes", "\x1b[?64;1;2;6;9;15;18;21;22c"},
    {"secondary_attributes", "\x1b[>41;354;0c"},
    {"keyboard_flags_reply", "\x1b[?1u"},
    {"focus_out", "\x1b[O"},
    {"mouse_x10", "\x1b[M !!"},
    {"mouse_x10_wide_coordinates", "\x1b[M \xc2\x80\xc3\xbf"},
    {"mouse_sgr_press", "\x1b[<0;12;5M"},
    {"mouse_sgr_release", "\x1b[<0;12;5m"},
    {"mouse_decimal", "\x1b[32;12;5M"},
    {"osc_colour_reply_st", "\x1b]11;rgb:0000/0000/0000\x1b\\", true},
    {"osc_colour_reply_bel", "\x1b]10;rgb:ffff/ffff/ffff\x07", true},
    {"osc_palette_reply", "\x1b]4;1;rgb:cdcd/0000/0000\x1b\\", true},
    {"dcs_setting_reply", "\x1bP1$r0;1m\x1b\\", true},
    {"dcs_capability_reply", "\x1bP1+r6b62=5e48\x1b\\", true},
    {"dcs_version_reply", "\x1bP>|term(1.0)\x1b\\", true},
    {"dcs_empty", "\x1bP\x1b\\", true},
    {"apc_reply", "\x1b_Gi=1;OK\x1b\\", true},
    {"pm_string", "\x1b^private\x1b\\", true},
    {"sos_string", "\x1bXstring\x07", true},
    {"osc_holding_key_like_text", "\x1b]2;[A \x9c\r\x03\xc3\xa3\x07", true},
};

class Reports : public ::testing::TestWithParam<Report> {};

std::vector<int> after(KeyDecoder& d, std::vector<int> keys, std::string_view bytes,
                       KeyDecoder::Clock::time_point t) {
    for (int k : fed(d, bytes, t)) keys.push_back(k);
    return keys;
}

TEST_P(Reports, ConsumedWholeInOneRead) {
    EXPECT_EQ(decode(GetParam().bytes + "z"), std::vector<int>{'z'});
}

TEST_P(Reports, ConsumedWholeCutInTwoAtEveryByte) {
    const std::string bytes = GetParam().bytes + "z";
    for (std::size_t cut = 1; cut < bytes.size(); ++cut) {
        KeyDecoder d;
        std::vector<int> keys = after(d, {}, std::string_view(bytes).substr(0, cut), t0);
        keys = after(d, keys, std::string_view(bytes).substr(cut), t0 + 10ms);
        for (int k : polled(d, t0 + 2s)) keys.push_back(k);
        EXPECT_EQ(keys, std::vector<int>{'z'}) << "cut after byte " << cut;
    }
}

TEST_P(Reports, ConsumedWholeOneByteARead) {
    // Within the lone-ESC timeout between bytes for every report, and with
    // a pause just short of the string timeout for a string once it has
    // begun (with the byte after its introducer, since alone ESC P, X, ],
    // ^ and _ are Alt keys), the driver looking in between each time.
    const std::string bytes = GetParam().bytes + "z";
    KeyDecoder d;
    std::vector<int> keys;
    auto t = t0;
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        keys = after(d, keys, std::string_view(bytes).substr(i, 1), t);
        t += GetParam().string && i >= 2 ? KeyDecoder::default_esc_timeout - 1ms : 10ms;
        for (int k : polled(d, t - 1ms)) keys.push_back(k);
    }
    EXPECT_EQ(keys, std::vector<int>{'z'});
    EXPECT_FALSE(d.pending());
}

INSTANTIATE_TEST_SUITE_P(Terminals, Reports, ::testing::ValuesIn(kReports),
                         [](const auto& p) { return std::string(p.param.name); });

TEST(KeyDecoderReports, MouseReportArrivingUnaskedTypesNothing) {
    // What a description field would have taken as typed: only the letter.
    EXPECT_EQ(decode("\x1b[M !!B"), std::vector<int>{'B'});
}

TEST(KeyDecoderReports, UnterminatedStringExpiresWithoutKeys) {
    KeyDecoder d;
    EXPECT_TRUE(fed(d, "\x1b]11;rgb:00", t0).empty());
    EXPECT_TRUE(polled(d, t0 + KeyDecoder::default_esc_timeout - 1ms).empty());
    EXPECT_TRUE(d.pending());
    EXPECT_TRUE(polled(d, t0 + KeyDecoder::default_esc_timeout).empty());
    EXPECT_FALSE(d.pending());
    EXPECT_EQ(fed(d, "a", t0 + kTypingPause), std::vector<int>{'a'});
}

TEST(KeyDecoderReports, EscapeSequenceCancelsAString) {
    EXPECT_EQ(decode("\x1bPabc\x1b[B"), std::vector<int>{key::Down});
}

TEST(KeyDecoderEsc, LoneEscIsEscOnceItsTimeoutPasses) {
    KeyDecoder d;
    EXPECT_TRUE(fed(d, "\x1b", t0).empty());
    EXPECT_TRUE(d.pending());
    ASSERT_TRUE(d.deadline().has_value());
    EXPECT_EQ(*d.deadline(), t0 + KeyDecoder::default_esc_timeout);
    EXPECT_TRUE(polled(d, t0 + 49ms).empty());
    EXPECT_EQ(polled(d, t0 + 50ms), std::vector<int>{key::Esc});
    EXPECT_FALSE(d.pending());
    EXPECT_FALSE(d.deadline().has_value());
    EXPECT_TRUE(polled(d, t0 + 2s).empty());
}

TEST(KeyDecoderEsc, SequenceInOneChunkIsOneKey) {
    KeyDecoder d;
    EXPECT_EQ(fed(d, "\x1b[A", t0), std::vector<int>{key::Up});
    EXPECT_FALSE(d.pending());
}

TEST(KeyDecoderEsc, SequenceSplitWithinTheTimeoutIsOneKey) {
    KeyDecoder d;
    EXPECT_TRUE(fed(d, "\x1b", t0).empty());
    EXPECT_TRUE(polled(d, t0 + 20ms).empty());
    EXPECT_TRUE(fed(d, "[1;", t0 + 30ms).empty());
    // The timeout runs from the last byte, not the first.
    EXPECT_TRUE(polled(d, t0 + 70ms).empty());
    EXPECT_EQ(fed(d, "5C", t0 + 75ms), std::vector<int>{key::CtrlRight});
}

TEST(KeyDecoderEsc, AfterTheTimeoutEscAndTheRestArePlainKeys) {
    KeyDecoder d;
    EXPECT_TRUE(fed(d, "\x1b", t0).empty());
    EXPECT_EQ(polled(d, t0 + 60ms), std::vector<int>{key::Esc});
    EXPECT_EQ(fed(d, "[A", t0 + 60ms), (std::vector<int>{'[', 'A'}));
}

TEST(KeyDecoderEsc, BytesFedLateStillFollowThePendingEsc) {
    // The program was busy and read the rest of the sequence late, without
    // having looked in between: the bytes were there, so they belong to it.
    KeyDecoder d;
    EXPECT_TRUE(fed(d, "\x1b", t0).empty());
    EXPECT_EQ(fed(d, "[B", t0 + 500ms), std::vector<int>{key::Down});
}

TEST(KeyDecoderEsc, AltLetterNeedsTheLetterWithinTheTimeout) {
    KeyDecoder d;
    EXPECT_TRUE(fed(d, "\x1b", t0).empty());
    EXPECT_EQ(fed(d, "c", t0 + 10ms), std::vector<int>{key::AltC});

    KeyDecoder late;
    EXPECT_TRUE(fed(late, "\x1b", t0).empty());
    EXPECT_EQ(polled(late, t0 + 50ms), std::vector<int>{key::Esc});
    EXPECT_EQ(fed(late, "c", t0 + 60ms), std::vector<int>{'c'});
}

TEST(KeyDecoderEsc, UnfinishedSequenceExpiresWithoutKeys) {
    for (std::string_view start : {"\x1b[", "\x1b[5;", "\x1bO5", "\x1b[[", "\xe2\x95", "\x1b[M!"}) {
        KeyDecoder d;
        EXPECT_TRUE(fed(d, start, t0).empty()) << start;
        EXPECT_TRUE(polled(d, t0 + 50ms).empty()) << start;
        EXPECT_FALSE(d.pending()) << start;
        EXPECT_EQ(fed(d, "A", t0 + 60ms), std::vector<int>{'A'}) << start;
    }
}

TEST(KeyDecoderEsc, SplitUtf8CharacterJoins) {
    KeyDecoder d;
    EXPECT_TRUE(fed(d, "\xc3", t0).empty());
    EXPECT_TRUE(d.pending());
    EXPECT_EQ(fed(d, "\xa9", t0 + 5ms), std::vector<int>{0x82}); // é
}

// The wait for the rest of a sequence, as ESCDELAY sets it: an arrow whose
// bytes come apart by `gap` is one key while the gap is within the wait,
// and ESC and two characters after it.
struct Timing {
    const char* name;
    const char* escdelay; // nullptr: not set
    std::chrono::milliseconds wait;
    std::chrono::milliseconds gap;
    std::vector<int> keys;
};

void PrintTo(const Timing& c, std::ostream* os) { *os << c.name; }

class EscWait : public ::testing::TestWithParam<Timing> {};

TEST_P(EscWait, FromEscdelayWithinItsBounds) {
    const Timing& c = GetParam();
    EXPECT_EQ(KeyDecoder::esc_timeout_of(c.escdelay), c.wait);
    KeyDecoder::Options options;
    options.esc_timeout = KeyDecoder::esc_timeout_of(c.escdelay);
    KeyDecoder d(std::move(options));
    std::vector<int> keys = fed(d, "\x1b", t0);
    // The driver looks just before the rest arrives and finds nothing.
    for (int k : polled(d, t0 + c.gap - 1ms)) keys.push_back(k);
    for (int k : fed(d, "[A", t0 + c.gap)) keys.push_back(k);
    for (int k : polled(d, t0 + c.gap + 20s)) keys.push_back(k);
    EXPECT_EQ(keys, c.keys);
}

const std::vector<int> kArrow = {key::Up};
const std::vector<int> kEscAndText = {key::Esc, '[', 'A'};

const Timing kTimings[] = {
    {"unset_within", nullptr, 50ms, 45ms, kArrow},
    {"unset_beyond", nullptr, 50ms, 60ms, kEscAndText},
    {"empty", "", 50ms, 60ms, kEscAndText},
    {"slow_link_within", "300", 300ms, 250ms, kArrow},
    {"slow_link_beyond", "300", 300ms, 350ms, kEscAndText},
    {"short", "10", 10ms, 15ms, kEscAndText},
    {"zero", "0", 0ms, 2ms, kEscAndText},
    {"largest", "10000", 10000ms, 9000ms, kArrow},
    {"beyond_the_largest", "10001", 50ms, 60ms, kEscAndText},
    {"negative", "-5", 50ms, 60ms, kEscAndText},
    {"not_a_number", "fast", 50ms, 60ms, kEscAndText},
    {"with_a_unit", "100ms", 50ms, 60ms, kEscAndText},
    {"leading_blank", " 100", 50ms, 60ms, kEscAndText},
    {"beyond_an_int", "99999999999999999999", 50ms, 60ms, kEscAndText},
};

INSTANTIATE_TEST_SUITE_P(Escdelay, EscWait, ::testing::ValuesIn(kTimings),
                         [](const auto& p) { return std::string(p.param.name); });

TEST(KeyDecoderBackspace, TerminalWhoseBackspaceSendsCtrlH) {
    KeyDecoder::Options options;
    options.backspace_sends_ctrl_h = true;
    KeyDecoder d(std::move(options));
    EXPECT_EQ(fed(d, "\x08\x7f", t0), (std::vector<int>{key::Backspace, key::Backspace}));
}

TEST(AltOf, FollowsTheKeyboardRows) {
    EXPECT_EQ(key::alt_of('c'), key::AltC);
    EXPECT_EQ(key::alt_of('C'), key::AltC);
    EXPECT_EQ(key::alt_of('a'), key::AltA);
    EXPECT_EQ(key::alt_of('z'), key::AltZ);
    EXPECT_EQ(key::alt_of('q'), key::AltQ);
    EXPECT_EQ(key::alt_of('p'), key::AltP);
    EXPECT_EQ(key::alt_of('l'), key::AltL);
    EXPECT_EQ(key::alt_of('m'), key::AltM);
    EXPECT_EQ(key::alt_of('1'), 0);
    EXPECT_EQ(key::alt_of('['), 0);
}

} // namespace
