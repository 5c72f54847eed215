#pragma once
// A failure as the modules' C interface returns it: a reason in the result, nothing thrown.
#include <cstdio>
#include <string>

#include "model/render/RenderModuleAbi.h"

namespace markat::render::drawing {

// Allocates nothing, so a handler of an exception can call it too. Result: either
// module's result struct.
template <class Result>
void fail(Result* result, const char* reason) noexcept {
  result->ok = 0;
  std::snprintf(result->reason, sizeof result->reason, "%s", reason);
}
template <class Result>
void fail(Result* result, const std::string& reason) noexcept {
  fail(result, reason.c_str());
}

}  // namespace markat::render::drawing
