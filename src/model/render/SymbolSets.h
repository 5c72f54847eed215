#pragma once
// The printer's symbol sets as the printer has them: PC-8 (code page 437) after a reset
// and after ESC "(10U", PC-850 after ESC "(12U" (the MRKPC8 word), Roman-8 after ESC "(8U".
namespace markat::render {

enum class SymbolSet { Roman8, Pc850, Pc8 };

// The character a byte prints in the set; 0 when it prints nothing (control bytes).
char32_t decodeSymbol(SymbolSet set, unsigned char byte);

}  // namespace markat::render
