#!/bin/bash
# A greeting for everyone on a list, on a Slurm cluster. As a task of an array job it makes
# its share of the list: its task number is the share, the array's size the number of shares.
# Outside an array it is the merge: it makes whatever the shares left undone and writes the
# whole list's index.html and results.csv. Run it after the array with afterany, so that it
# runs however the tasks ended:
#
#   array=$(sbatch --parsable --array=0-15 greetings.sbatch friends.csv /shared/greetings --video)
#   sbatch --dependency=afterany:$array greetings.sbatch friends.csv /shared/greetings --video
#
# A task that died is run again with the number of shares given, before the merge runs:
#
#   sbatch --array=5 --export=ALL,YULORA_SHARDS=16 greetings.sbatch friends.csv /shared/greetings --video
#
# Every recorder encodes on a processor of its own, as many at once as the task was given
# (greetings takes that from the job's processors); each needs about 100 MB. A video takes about
# four processor seconds, a page a thousandth of that: 10,000 videos in 16 tasks of 4 processors
# are done in about 10 minutes.
#SBATCH --job-name=greetings
#SBATCH --cpus-per-task=4
#SBATCH --mem-per-cpu=512M
#SBATCH --time=01:00:00
#SBATCH --output=greetings-%j.log
set -u
if [ $# -lt 2 ]; then
  echo "usage: sbatch [--array=0-N] greetings.sbatch LIST.csv OUTDIR [greetings options]" >&2
  exit 2
fi
list=$1 outdir=$2
shift 2
yulora=${YULORA:-yulora}
share=()
if [ -n "${SLURM_ARRAY_TASK_ID:-}" ]; then
  share=(--shard "$SLURM_ARRAY_TASK_ID/${YULORA_SHARDS:-$SLURM_ARRAY_TASK_COUNT}")
fi
"$yulora" greetings "$list" "$outdir" "${share[@]}" "$@"
code=$?
# 4: every row that could be made is, the others refused for what the list says of them
# (results.csv names them): the list is to mend, the job did its part.
[ "$code" -eq 4 ] && code=0
exit "$code"
