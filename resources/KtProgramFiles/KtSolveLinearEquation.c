/* ------------------------------------------------------------------------
   KtSolveLinearEquation.c (Kinetra program file, copied into generated C programs)

   Solves the size linear equations a x = b by Gaussian elimination with
   partial pivoting.  a is given by row pointers and is overwritten (the
   program recomputes it before every solution); b is left unchanged, so a
   right-hand side that is computed once can be used again.  Returns NULL,
   or an error text when the matrix is singular.
   ------------------------------------------------------------------------ */
static char*  KtSolveLinearEquation( int size, double* a[], double b[], double x[] )
{
   int     i, j, k, pivot;
   double  largest, factor, swap, sum, scale = 0.0;
   for( i = 0;  i < size;  i++ ) {
      x[i] = b[i];
      for( j = 0;  j < size;  j++ ) if( fabs(a[i][j]) > scale ) scale = fabs(a[i][j]);
   }
   for( k = 0;  k < size;  k++ ) {
      pivot = k;
      largest = fabs( a[k][k] );
      for( i = k + 1;  i < size;  i++ )
         if( fabs(a[i][k]) > largest ) { largest = fabs(a[i][k]);  pivot = i; }
      /* A pivot that is zero, or lost in the rounding of the largest entry, means no unique solution. */
      if( largest == 0.0 || largest <= 1.0E-14 * scale || !(largest <= HUGE_VAL) )
         return (char*)"Error: The coefficient matrix of the linear equations is singular.";
      if( pivot != k ) {
         /* Rows are exchanged by content: the row pointers belong to the caller. */
         for( j = 0;  j < size;  j++ ) { swap = a[k][j];  a[k][j] = a[pivot][j];  a[pivot][j] = swap; }
         swap = x[k];  x[k] = x[pivot];  x[pivot] = swap;
      }
      for( i = k + 1;  i < size;  i++ ) {
         factor = a[i][k] / a[k][k];
         if( factor == 0.0 ) continue;
         for( j = k;  j < size;  j++ ) a[i][j] -= factor * a[k][j];
         x[i] -= factor * x[k];
      }
   }
   for( i = size - 1;  i >= 0;  i-- ) {
      sum = x[i];
      for( j = i + 1;  j < size;  j++ ) sum -= a[i][j] * x[j];
      x[i] = sum / a[i][i];
   }
   return NULL;
}
