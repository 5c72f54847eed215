#pragma once
// Which print command shows the attention prompt and the loading box.
namespace markat::print {

enum class LoadingVariant { QuickPrint, DatabasePrint };

}  // namespace markat::print
