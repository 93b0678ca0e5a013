# Writes the service worker with the page's files and a cache name made from their contents:
#   cmake -DTEMPLATE=... -DOUTPUT=... -DFOLDER=... -DFILES=a,b -P service_worker.cmake
string(REPLACE "," ";" FILES "${FILES}")
set(hashes "")
set(listed "'./'")
foreach(file IN LISTS FILES)
  file(SHA256 ${FOLDER}/${file} hash)
  string(APPEND hashes "${file} ${hash}\n")
  string(APPEND listed ", '${file}'")
endforeach()
string(SHA256 page_hash "${hashes}")
string(SUBSTRING ${page_hash} 0 16 PAGE_HASH)
set(PAGE_FILES "${listed}")

# The probe for SIMD is the page's: its bytes, written once in zemparoline.js.
file(READ ${FOLDER}/zemparoline.js script)
string(REGEX MATCH "const kSimdProbe = new Uint8Array\\(\\[([0-9, \n]+)\\]\\);" probe "${script}")
if(NOT probe)
  message(FATAL_ERROR "zemparoline.js has no kSimdProbe = new Uint8Array([...]);")
endif()
string(REGEX REPLACE "[ \n]+" " " SIMD_PROBE "${CMAKE_MATCH_1}")
configure_file(${TEMPLATE} ${OUTPUT} @ONLY)
