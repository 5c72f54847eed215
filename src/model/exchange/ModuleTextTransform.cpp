/*
 * Forwards transliteration and country look-ups to functions found in a module at run time. Both
 * public calls go through load(), which opens the module and its transform once; when that fails
 * they return nullopt and problem_ holds what is known of the reason.
 */
#include "model/exchange/ModuleTextTransform.h"

#include <cstdint>

namespace markat::exchange {

ModuleTextTransform::ModuleTextTransform(std::string keptUtf8) : kept_(std::move(keptUtf8)) {}

ModuleTextTransform::~ModuleTextTransform() {
  // module_ is destroyed after this body, so the code behind close_ is still loaded here.
  if (transform_) close_(transform_);
}

bool ModuleTextTransform::load() {
  // A failed attempt is not repeated: later calls get false at once.
  if (tried_) return transform_ != nullptr;
  tried_ = true;
  module_ = platform::LoadedModule::open("translit", problem_);
  if (!module_) return false;
  auto open = reinterpret_cast<translit_abi::Open>(module_->symbol(translit_abi::OpenName));
  apply_ = reinterpret_cast<translit_abi::Apply>(module_->symbol(translit_abi::ApplyName));
  country_ = reinterpret_cast<translit_abi::Country>(module_->symbol(translit_abi::CountryName));
  close_ = reinterpret_cast<translit_abi::Close>(module_->symbol(translit_abi::CloseName));
  if (!open || !apply_ || !country_ || !close_) {
    problem_ = "markat_translit.so lacks its functions";
    return false;
  }
  char message[256] = {};
  transform_ = open(kept_.data(), kept_.size(), message, sizeof message);
  if (!transform_) problem_ = message;
  return transform_ != nullptr;
}

std::optional<std::string> ModuleTextTransform::toLatin(std::string_view utf8, std::string_view languages) {
  if (!load()) return std::nullopt;
  const std::string tags(languages);
  std::string out(utf8.size() * 4 + 16, '\0');
  std::size_t length = apply_(transform_, tags.c_str(), utf8.data(), utf8.size(), out.data(), out.size());
  // Tested before the size comparison, which SIZE_MAX would also pass, asking for an impossible
  // resize.
  if (length == SIZE_MAX) {
    problem_ = "the transliteration failed";
    return std::nullopt;
  }
  // A length beyond the buffer is the room needed, so a second call fills the enlarged one.
  if (length > out.size()) {
    out.resize(length);
    apply_(transform_, tags.c_str(), utf8.data(), utf8.size(), out.data(), out.size());
  }
  out.resize(length);
  return out;
}

std::optional<std::string> ModuleTextTransform::countryCode(std::string_view name, std::string_view languages) {
  if (!load()) return std::nullopt;
  char code[2];
  if (!country_(transform_, name.data(), name.size(), std::string(languages).c_str(), code)) return std::nullopt;
  return std::string(code, 2);
}

}  // namespace markat::exchange
