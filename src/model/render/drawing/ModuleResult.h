#pragma once
// A failure as the modules' C interface returns it: a reason in the result, nothing thrown.
#include <cstdio>
#include <string>

#include "model/render/RenderModuleAbi.h"

namespace markat::render::drawing {

inline void fail(markat_render_result_v1* result, const std::string& reason) {
  result->ok = 0;
  std::snprintf(result->reason, sizeof result->reason, "%s", reason.c_str());
}

}  // namespace markat::render::drawing
