float helper()
{
    return undeclared;
}
