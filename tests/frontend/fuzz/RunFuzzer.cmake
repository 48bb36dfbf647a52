# Runs a fuzzer once: seeds are copied so that libFuzzer's new inputs never land in the source
# tree; a crash leaves its input in WORK/artifacts. SEEDS holds the seed files' patterns, separated
# by commas; MAX_LEN and TIMEOUT (seconds per input) are libFuzzer's, with defaults.
if(NOT MAX_LEN)
  set(MAX_LEN 4096)
endif()
if(NOT TIMEOUT)
  set(TIMEOUT 20)
endif()
string(REPLACE "," ";" seed_patterns "${SEEDS}")
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK}/corpus ${WORK}/artifacts)
file(GLOB seeds ${seed_patterns})
file(COPY ${seeds} DESTINATION ${WORK}/corpus)
execute_process(
  COMMAND ${FUZZER} -runs=${RUNS} -seed=1 -max_len=${MAX_LEN} -timeout=${TIMEOUT} -rss_limit_mb=4096
          -artifact_prefix=${WORK}/artifacts/ ${WORK}/corpus
  RESULT_VARIABLE result)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "${FUZZER} failed (${result}); inputs in ${WORK}/artifacts")
endif()
