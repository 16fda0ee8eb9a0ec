# The LZMA SDK's C coder as Debian's lzma-dev ships it, compiled from its own
# folder: the decoder goes into Setup.exe, the encoder into isutool.
set(LZMA_SDK_DIR /usr/include/lzma CACHE PATH "the LZMA SDK's C sources (Debian: lzma-dev)")
if(NOT EXISTS ${LZMA_SDK_DIR}/LzmaDec.c)
  message(FATAL_ERROR "LzmaDec.c not found in ${LZMA_SDK_DIR}: install lzma-dev (tools/install-deps.sh)")
endif()
add_library(lzma_decoder STATIC ${LZMA_SDK_DIR}/LzmaDec.c)
add_library(lzma_encoder STATIC ${LZMA_SDK_DIR}/LzmaEnc.c ${LZMA_SDK_DIR}/LzFind.c)
foreach(_lzma lzma_decoder lzma_encoder)
  # Single-threaded: the encoder's output is then the same on every run.
  target_compile_definitions(${_lzma} PUBLIC _7ZIP_ST)
  # Only the SDK's folder, not /usr/include/lzma's neighbours, for its own includes.
  target_include_directories(${_lzma} SYSTEM PUBLIC ${LZMA_SDK_DIR})
  if(SETUP_WINDOWS)
    target_compile_options(${_lzma} PRIVATE -ffunction-sections -fno-asynchronous-unwind-tables)
  endif()
  # Built for speed in both programs: decoding is most of a packed install's
  # time, and the decoder costs Setup.exe only a few kilobytes more than built
  # for size (the SDK's unrolled bit trees, -O2).
  target_compile_options(${_lzma} PRIVATE -O2)
endforeach()
# In Setup.exe: without alignment padding and the inlining of its small
# helpers, which leaves the decoding loop as it is, the decoder is 0.6 KB smaller.
if(SETUP_WINDOWS)
  target_compile_options(lzma_decoder PRIVATE -fno-align-functions -fno-align-jumps -fno-align-loops
                         -fno-align-labels -fno-inline-small-functions -fno-partial-inlining -fno-ipa-cp-clone)
endif()
