// The code page 437 glyph table (code 0 shows as a blank) and the two
// rules for control codes when text goes to a terminal or a log.
#include "host/cp437_text.h"

#include <array>

namespace host {
namespace {

// Turns code page 437 bytes into UTF-8 through a table indexed by the byte value. Both converters
// pass printable ASCII through unchanged and look up the other bytes here; they differ only in the
// five layout controls, which OwnTextUtf8 keeps and OutsideTextUtf8 draws as glyphs. The order of
// the entries is therefore the mapping itself.
constexpr std::array<std::string_view, 256> kGlyphs = {
    " ", "☺", "☻", "♥", "♦", "♣", "♠", "•", "◘", "○", "◙", "♂", "♀", "♪", "♫", "☼",
    "►", "◄", "↕", "‼", "¶", "§", "▬", "↨", "↑", "↓", "→", "←", "∟", "↔", "▲", "▼",
    " ", "!", "\"", "#", "$", "%", "&", "'", "(", ")", "*", "+", ",", "-", ".", "/",
    "0", "1", "2", "3", "4", "5", "6", "7", "8", "9", ":", ";", "<", "=", ">", "?",
    "@", "A", "B", "C", "D", "E", "F", "G", "H", "I", "J", "K", "L", "M", "N", "O",
    "P", "Q", "R", "S", "T", "U", "V", "W", "X", "Y", "Z", "[", "\\", "]", "^", "_",
    "`", "a", "b", "c", "d", "e", "f", "g", "h", "i", "j", "k", "l", "m", "n", "o",
    "p", "q", "r", "s", "t", "u", "v", "w", "x", "y", "z", "{", "|", "}", "~", "⌂",
    "Ç", "ü", "é", "â", "ä", "à", "å", "ç", "ê", "ë", "è", "ï", "î", "ì", "Ä", "Å",
    "É", "æ", "Æ", "ô", "ö", "ò", "û", "ù", "ÿ", "Ö", "Ü", "¢", "£", "¥", "₧", "ƒ",
    "á", "í", "ó", "ú", "ñ", "Ñ", "ª", "º", "¿", "⌐", "¬", "½", "¼", "¡", "«", "»",
    "░", "▒", "▓", "│", "┤", "╡", "╢", "╖", "╕", "╣", "║", "╗", "╝", "╜", "╛", "┐",
    "└", "┴", "┬", "├", "─", "┼", "╞", "╟", "╚", "╔", "╩", "╦", "╠", "═", "╬", "╧",
    "╨", "╤", "╥", "╙", "╘", "╒", "╓", "╫", "╪", "┘", "┌", "█", "▄", "▌", "▐", "▀",
    "α", "ß", "Γ", "π", "Σ", "σ", "µ", "τ", "Φ", "Θ", "Ω", "δ", "∞", "φ", "ε", "∩",
    "≡", "±", "≥", "≤", "⌠", "⌡", "÷", "≈", "°", "∙", "·", "√", "ⁿ", "²", "■", "\u00A0",
};

// Codes that keep their control meaning in the system's own texts.
bool IsLayoutControl(uint8_t ch) { return ch == '\r' || ch == '\n' || ch == '\b' || ch == '\a' || ch == '\t'; }

}  // namespace

// Needs no range check, since the table covers each uint8_t value; the view points at a literal
// and stays valid.
std::string_view Cp437Glyph(uint8_t ch) { return kGlyphs[ch]; }

std::string OwnTextUtf8(std::string_view cp437) {
  std::string out;
  // Only a lower bound: a glyph can take two or three bytes.
  out.reserve(cp437.size());
  for (char c : cp437) {
    // Plain char may be signed; without the cast 0x82 could become a negative index instead of
    // 130, the entry for "é".
    const auto ch = static_cast<uint8_t>(c);
    if (IsLayoutControl(ch) || (ch >= 0x20 && ch < 0x7F))
      out += c;
    else
      out += kGlyphs[ch];
  }
  return out;
}

std::string OutsideTextUtf8(std::string_view cp437) {
  std::string out;
  out.reserve(cp437.size());
  for (char c : cp437) {
    const auto ch = static_cast<uint8_t>(c);
    // Carriage return and line feed fail this test too and become "♪" and "◙", so the result stays
    // on one line.
    if (ch >= 0x20 && ch < 0x7F)
      out += c;
    else
      out += kGlyphs[ch];
  }
  return out;
}

}  // namespace host
