# Runs the front-end fuzzer once: seeds are copied so that libFuzzer's new inputs never land in
# the source tree; a crash leaves its input in WORK/artifacts.
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK}/corpus ${WORK}/artifacts)
file(GLOB seeds ${SEEDS}/*.nc)
file(COPY ${seeds} DESTINATION ${WORK}/corpus)
execute_process(
  COMMAND ${FUZZER} -runs=${RUNS} -seed=1 -max_len=4096 -timeout=20 -rss_limit_mb=4096
          -artifact_prefix=${WORK}/artifacts/ ${WORK}/corpus
  RESULT_VARIABLE result)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "frontend fuzzer failed (${result}); inputs in ${WORK}/artifacts")
endif()
