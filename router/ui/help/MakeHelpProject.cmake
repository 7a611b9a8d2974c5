# Turns one language's topic file into help pages, the help project and the
# collection project that qhelpgenerator compiles.
#   cmake -DTOPICS=topics_en.txt -DLANGUAGE=en -DOUT=<folder> -P MakeHelpProject.cmake
# A topic begins with a line "@ id | Title"; the lines up to the next topic
# are its page body (HTML). The first topic is the start page; every topic
# is registered under the key "marrowick.<id>".
file(STRINGS "${TOPICS}" lines ENCODING UTF-8)
set(name "marrowick_${LANGUAGE}")
set(pages "${OUT}/${LANGUAGE}")
file(REMOVE_RECURSE "${pages}")
file(MAKE_DIRECTORY "${pages}")

set(ids "")
set(current "")
function(write_page id title body)
  file(WRITE "${pages}/${id}.html"
    "<!DOCTYPE html>\n<html lang=\"${LANGUAGE}\"><head><meta charset=\"utf-8\"><title>${title}</title></head>\n"
    "<body><h1>${title}</h1>\n${body}</body></html>\n")
endfunction()

foreach(line IN LISTS lines)
  if(line MATCHES "^@ ([a-z_]+) \\| (.+)$")
    if(current)
      write_page("${current}" "${title_${current}}" "${body}")
    endif()
    set(current "${CMAKE_MATCH_1}")
    set(title_${current} "${CMAKE_MATCH_2}")
    list(APPEND ids "${current}")
    set(body "")
  elseif(current)
    string(APPEND body "${line}\n")
  endif()
endforeach()
if(current)
  write_page("${current}" "${title_${current}}" "${body}")
endif()
list(LENGTH ids count)
if(count EQUAL 0)
  message(FATAL_ERROR "${TOPICS}: no topic")
endif()

list(GET ids 0 start)
set(toc "")
set(keywords "")
set(files "")
foreach(id IN LISTS ids)
  if(NOT id STREQUAL start)
    string(APPEND toc "        <section title=\"${title_${id}}\" ref=\"${LANGUAGE}/${id}.html\"/>\n")
  endif()
  string(APPEND keywords "      <keyword name=\"${title_${id}}\" id=\"marrowick.${id}\" ref=\"${LANGUAGE}/${id}.html\"/>\n")
  string(APPEND files "      <file>${LANGUAGE}/${id}.html</file>\n")
endforeach()

file(WRITE "${OUT}/${name}.qhp"
  "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
  "<QtHelpProject version=\"1.0\">\n"
  "  <namespace>org.marrowick.help.${LANGUAGE}</namespace>\n"
  "  <virtualFolder>doc</virtualFolder>\n"
  "  <filterSection>\n"
  "    <toc>\n"
  "      <section title=\"${title_${start}}\" ref=\"${LANGUAGE}/${start}.html\">\n"
  "${toc}"
  "      </section>\n"
  "    </toc>\n"
  "    <keywords>\n${keywords}    </keywords>\n"
  "    <files>\n${files}    </files>\n"
  "  </filterSection>\n"
  "</QtHelpProject>\n")
file(WRITE "${OUT}/${name}.qhcp"
  "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
  "<QHelpCollectionProject version=\"1.0\">\n"
  "  <docFiles>\n"
  "    <generate><file><input>${name}.qhp</input><output>${name}.qch</output></file></generate>\n"
  "    <register><file>${name}.qch</file></register>\n"
  "  </docFiles>\n"
  "</QHelpCollectionProject>\n")
