#pragma once

namespace LS50 {
namespace host {

// Gives a software OpenGL driver one worker thread where it would start
// one per core, unless the environment already names a count. Called
// before the first OpenGL context exists; GPU drivers ignore it.
void LimitSoftwareRasterizerThreads();

}  // namespace host
}  // namespace LS50
