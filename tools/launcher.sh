# Sourced by the build scripts: the CMake options that compile through ccache when it is
# installed, so that a second run on one machine reuses what the first compiled.
launcher=()
if command -v ccache > /dev/null; then
  launcher=(-DCMAKE_C_COMPILER_LAUNCHER=ccache -DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
fi
