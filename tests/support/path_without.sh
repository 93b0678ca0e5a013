# shellcheck shell=bash
# link_path_without FOLDER PATTERN...: links every command on PATH into FOLDER, the first of
# each name as PATH would find it, except those whose names match one of the glob patterns;
# with PATH=FOLDER a test then runs on this machine as if those commands were not installed.
link_path_without() {
  local bin=$1 folder command name pattern folders
  shift
  IFS=: read -ra folders <<< "$PATH"
  for folder in "${folders[@]}"; do
    for command in "$folder"/*; do
      name=${command##*/}
      [[ -f $command && -x $command && ! -e $bin/$name ]] || continue
      for pattern in "$@"; do
        # shellcheck disable=SC2053
        [[ $name == $pattern ]] && continue 2
      done
      ln -s "$command" "$bin/$name"
    done
  done
}
