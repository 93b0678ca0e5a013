# Copies a JavaScript file without its source map comment: cmake -DINPUT=... -DOUTPUT=... -P
file(READ ${INPUT} text)
string(REGEX REPLACE "\n//# sourceMappingURL=[^\n]*\n?$" "\n" text "${text}")
file(WRITE ${OUTPUT} "${text}")
