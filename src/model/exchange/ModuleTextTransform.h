/*
 * Declares a transform that owns a loaded module and the object opened from it; constructing one
 * loads nothing, as that waits for toLatin() or countryCode().
 */
#pragma once
// The ICU transform in markat_translit.so, opened the first time text needs it.
#include <memory>
#include <string>

#include "model/exchange/TextTransform.h"
#include "model/exchange/TranslitModuleAbi.h"
#include "platform/LoadedModule.h"

namespace markat::exchange {

class ModuleTextTransform : public TextTransform {
 public:
  explicit ModuleTextTransform(std::string keptUtf8);
  ~ModuleTextTransform() override;
  // A copy would hand the same transform_ to close_ twice.
  ModuleTextTransform(const ModuleTextTransform&) = delete;
  ModuleTextTransform& operator=(const ModuleTextTransform&) = delete;

  std::optional<std::string> toLatin(std::string_view utf8, std::string_view languages) override;
  std::optional<std::string> countryCode(std::string_view name, std::string_view languages) override;
  // A later success does not clear the text, so it tells of the last failure, not of the last
  // call.
  std::string problem() const override { return problem_; }
  bool loaded() const { return transform_ != nullptr; }

 private:
  bool load();

  std::string kept_;
  std::unique_ptr<platform::LoadedModule> module_;
  translit_abi::Apply apply_ = nullptr;
  translit_abi::Country country_ = nullptr;
  translit_abi::Close close_ = nullptr;
  void* transform_ = nullptr;
  bool tried_ = false;
  std::string problem_;
};

}  // namespace markat::exchange
