#pragma once
// A failure as the modules' C interface returns it: a reason in the result, nothing thrown.
#include <cstdio>
#include <string>

#include "model/render/RenderModuleAbi.h"

namespace markat::render::drawing {

// Allocates nothing, so a handler of an exception can call it too.
inline void fail(markat_render_result_v1* result, const char* reason) noexcept {
  result->ok = 0;
  std::snprintf(result->reason, sizeof result->reason, "%s", reason);
}
inline void fail(markat_render_result_v1* result, const std::string& reason) noexcept {
  fail(result, reason.c_str());
}

}  // namespace markat::render::drawing
