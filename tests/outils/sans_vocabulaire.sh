#!/bin/sh
# Runs $FILTRE_LATEX_PROGRAMME with --vocabulary none --no-config, after the
# subcommand when there is one. The end-to-end tests run through it once more,
# so that the built-in tables alone keep giving what they gave before the
# vocabulary, whatever project file lies above the build.
programme=$FILTRE_LATEX_PROGRAMME
if [ "$1" = check ]; then
  shift
  exec "$programme" check --vocabulary none --no-config "$@"
fi
exec "$programme" --vocabulary none --no-config "$@"
